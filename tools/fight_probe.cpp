// fight_probe: plays the shipped levels and modes headless with scripted players of several
// styles over many seeds and prints how the fights went, as Markdown tables: who won, how long
// a round lasted, how long a swipe waits for its first cut, how far apart the fighters stood at
// each kill and parry next to how far the drawn band reaches, whether the struck point lay in
// the drawn band, how often slashes were parried and bodies bounced off walls, and how wide
// the slow-motion close-up opened. Idle rounds get a table of their own: snowballs on the
// arena, bump sounds, balls lost over the edge and balls cut.
//
//   fight_probe [--rounds all|1,2,...,idle,arena] [--styles aimed,rhythm,blind-rhythm,
//               blind-random,wall,still] [--seeds N] [--first-seed S] [--seconds S]
//               [--idle-seconds S] [--character N] [--rhythm S] [--jobs N] [--script FILE]
//
// Defaults: every numbered level, idle and arena; the four styles aimed, rhythm, blind-rhythm
// and blind-random; 50 seeds from 1; fights cut off after 90 s of play, idle rounds after
// 600 s; the starting character; a swipe every 0.7 s for the rhythm players; one process.
// --script FILE, for one round of one style and one seed, also writes that round's input as a
// script the program replays (`frostblade --level ... --seed S --input FILE`), with comments
// naming the frames of its kills, parries and slow motions: the way to a screenshot of one.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "probe/fight_round.h"
#include "probe/fight_summary.h"

namespace fb::probe {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::vector<RoundChoice> rounds;
  std::vector<PlayStyle> styles;
  int seeds = 50;
  uint32_t firstSeed = 1;
  float seconds = 90, idleSeconds = 600;
  int character = 0;
  float rhythm = 0.7f;
  int jobs = 1;
  std::string script;
};

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "fight_probe: %s\n", why);
  std::fprintf(why ? stderr : stdout,
               "usage: fight_probe [--rounds all|1,2,...,idle,arena] [--styles aimed,rhythm,blind-rhythm,blind-random,"
               "wall,still]\n"
               "                   [--seeds N] [--first-seed S] [--seconds S] [--idle-seconds S] [--character N]\n"
               "                   [--rhythm S] [--jobs N] [--script FILE]\n"
               "Plays rounds headless with scripted players and prints Markdown tables of how the fights went.\n");
  return why ? 2 : 0;
}

bool Number(const std::string& s, double lo, double hi, double* out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int Parse(const std::vector<std::string>& args, int levelCount, Options* o) {
  std::string rounds = "all", styles = "aimed,rhythm,blind-rhythm,blind-random";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return Usage(nullptr);
    if (i + 1 >= args.size()) return Usage(("missing value after " + a).c_str());
    const std::string& v = args[++i];
    double x;
    if (a == "--rounds") rounds = v;
    else if (a == "--styles") styles = v;
    else if (a == "--seeds" && Number(v, 1, 100000, &x)) o->seeds = static_cast<int>(x);
    else if (a == "--first-seed" && Number(v, 0, 4294967295.0, &x)) o->firstSeed = static_cast<uint32_t>(x);
    else if (a == "--seconds" && Number(v, 1, 36000, &x)) o->seconds = static_cast<float>(x);
    else if (a == "--idle-seconds" && Number(v, 1, 36000, &x)) o->idleSeconds = static_cast<float>(x);
    else if (a == "--character" && Number(v, 0, 9, &x)) o->character = static_cast<int>(x);
    else if (a == "--rhythm" && Number(v, 0.05, 60, &x)) o->rhythm = static_cast<float>(x);
    else if (a == "--jobs" && Number(v, 1, 64, &x)) o->jobs = static_cast<int>(x);
    else if (a == "--script") o->script = v;
    else return Usage(("bad option or value: " + a + " " + v).c_str());
  }
  for (const std::string& r : Split(rounds)) {
    if (r == "all") {
      for (int l = 0; l < levelCount; ++l) o->rounds.push_back({RoundChoice::Level, l});
      o->rounds.push_back({RoundChoice::Idle, 0});
      o->rounds.push_back({RoundChoice::Arena, 0});
    } else if (r == "idle") {
      o->rounds.push_back({RoundChoice::Idle, 0});
    } else if (r == "arena") {
      o->rounds.push_back({RoundChoice::Arena, 0});
    } else if (double x; Number(r, 1, levelCount, &x) && x == static_cast<int>(x)) {
      o->rounds.push_back({RoundChoice::Level, static_cast<int>(x) - 1});
    } else {
      return Usage(("no round named '" + r + "' (levels 1 to " + std::to_string(levelCount) + ", idle, arena)").c_str());
    }
  }
  for (const std::string& s : Split(styles)) {
    PlayStyle st;
    if (!StyleNamed(s, &st)) return Usage(("no play style named '" + s + "'").c_str());
    o->styles.push_back(st);
  }
  if (o->rounds.empty() || o->styles.empty()) return Usage("nothing to play");
  if (!o->script.empty() && (o->rounds.size() != 1 || o->styles.size() != 1 || o->seeds != 1))
    return Usage("--script needs one round, one style and --seeds 1");
  return -1;
}

int Run(const std::vector<std::string>& args) {
  LevelCatalog catalog;
  std::string error;
  if (!LoadLevelCatalog(DefaultLevelsDir(), &catalog, &error)) {
    std::fprintf(stderr, "fight_probe: %s\n", error.c_str());
    return 1;
  }
  Options o;
  if (int code = Parse(args, static_cast<int>(catalog.levels.size()), &o); code >= 0) return code;

  const fs::path dir = fs::temp_directory_path() / ("fight-probe-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::vector<RoundSetup> tasks;
  for (const RoundChoice& r : o.rounds)
    for (PlayStyle st : o.styles)
      for (int k = 0; k < o.seeds; ++k) {
        RoundSetup s;
        s.round = r;
        s.style = st;
        s.character = o.character;
        s.seed = o.firstSeed + static_cast<uint32_t>(k);
        s.maxSeconds = r.kind == RoundChoice::Idle ? o.idleSeconds : o.seconds;
        s.rhythm = o.rhythm;
        s.dataDir = dir;
        s.keepScript = !o.script.empty();
        tasks.push_back(s);
      }

  // Each process plays every jobs-th round and writes its records to a file of its own.
  std::vector<RoundRecord> records(tasks.size());
  auto play = [&](int job, std::ostream* out) {
    for (size_t i = static_cast<size_t>(job); i < tasks.size(); i += static_cast<size_t>(o.jobs)) {
      RoundRecord r = PlayRound(tasks[i]);
      if (out) *out << i << ' ' << Serialize(r) << '\n';
      else records[i] = std::move(r);
    }
  };
  if (o.jobs == 1 || !o.script.empty()) {
    o.jobs = 1;
    play(0, nullptr);
  } else {
    std::vector<pid_t> children;
    for (int j = 0; j < o.jobs; ++j) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        std::ofstream out(dir / ("job" + std::to_string(j) + ".txt"));
        play(j, &out);
        out.close();
        std::_Exit(out ? 0 : 1);
      }
      if (pid < 0) {
        std::fprintf(stderr, "fight_probe: cannot start a process\n");
        return 1;
      }
      children.push_back(pid);
    }
    bool ok = true;
    for (pid_t c : children) {
      int status = 0;
      ::waitpid(c, &status, 0);
      ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    size_t got = 0;
    for (int j = 0; j < o.jobs; ++j) {
      std::ifstream in(dir / ("job" + std::to_string(j) + ".txt"));
      for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        size_t i;
        std::string rest;
        if (!(ls >> i) || i >= records.size() || !std::getline(ls, rest) || !Deserialize(rest, &records[i])) continue;
        ++got;
      }
    }
    if (!ok || got != tasks.size()) {
      std::fprintf(stderr, "fight_probe: %zu of %zu rounds came back\n", got, tasks.size());
      fs::remove_all(dir);
      return 1;
    }
  }
  fs::remove_all(dir);
  if (!o.script.empty()) {
    std::ofstream out(o.script);
    out << records[0].script;
    out.close();
    if (!out) {
      std::fprintf(stderr, "fight_probe: cannot write %s\n", o.script.c_str());
      return 1;
    }
  }

  Rows fights, idle;
  size_t at = 0;
  for (const RoundChoice& r : o.rounds)
    for (PlayStyle st : o.styles) {
      std::vector<RoundRecord> group(records.begin() + static_cast<long>(at),
                                     records.begin() + static_cast<long>(at) + o.seeds);
      at += static_cast<size_t>(o.seeds);
      (r.kind == RoundChoice::Idle ? idle : fights).emplace_back(r.Name() + " | " + StyleName(st), Summarize(group));
    }
  std::printf("fight probe: %d seeds from %u, character %d, fights cut off after %.0f s, idle after %.0f s\n\n", o.seeds,
              o.firstSeed, o.character, o.seconds, o.idleSeconds);
  if (!fights.empty()) std::printf("%s\n", FightTable(fights).c_str());
  if (!idle.empty()) std::printf("%s", IdleTable(idle).c_str());
  return 0;
}

}  // namespace
}  // namespace fb::probe

int main(int argc, char** argv) { return fb::probe::Run(std::vector<std::string>(argv + 1, argv + argc)); }
