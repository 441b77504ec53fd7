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
//               [--idle-seconds S] [--character N] [--rhythm S] [--direction D] [--jobs N]
//               [--script FILE]
//
// Defaults: every numbered level, idle and arena; the four styles aimed, rhythm, blind-rhythm
// and blind-random (also: screen, one-trick, wall, still); 50 seeds from 1; fights cut off after
// 90 s of play, idle rounds after 600 s; the starting character; a swipe every 0.7 s for the
// rhythm and one-trick players, the one-trick's straight down the screen (--direction 0, then
// round by 45 degrees anticlockwise); one process.
// --script FILE, for one round of one style and one seed, also writes that round's input as a
// script the program replays (`frostblade --level ... --seed S --input FILE`), with comments
// naming the frames of its kills, parries and slow motions: the way to a screenshot of one.
//
//   fight_probe --campaign [--campaign-seeds S,A,O,R,T] [--check] [--rounds 1,2,...] [--seconds S]
//               [--first-seed S] [--character N] [--jobs N] [--plot FILE.png]
//
// plays every numbered level (or those of --rounds) with the character a player owns by then
// (see probe/campaign_play.h; --character plays them all with one): S seeds of the screen
// player (default 12), A of the aimed player (5), O of each of the eight one-trick directions
// (2), R of the random swiper (3) and T of the still one (1), cut off after 300 s of play, and
// prints a row per level. --check prints every broken rule of the campaign's difficulty and
// exits with 1 if there is one; --plot draws every player's wins per level as a PNG.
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

#include "world/campaign_check.h"
#include "world/level_data.h"
#include "session/game_session.h"
#include "platform/render/image_io.h"
#include "probe/campaign_play.h"
#include "probe/curve_plot.h"
#include "probe/fight_round.h"
#include "probe/fight_summary.h"

namespace fb::probe {
namespace {

namespace fs = std::filesystem;

struct Options {
  bool campaign = false, check = false;
  // The campaign's seeds: the screen player's, the aimed player's, each one-trick direction's,
  // the random swiper's and the still player's.
  int screenSeeds = 12, aimedSeeds = 5, oneTrickSeeds = 2, randomSeeds = 3, stillSeeds = 1;
  bool secondsGiven = false;
  std::vector<RoundChoice> rounds;
  std::vector<PlayStyle> styles;
  int seeds = 50;
  uint32_t firstSeed = 1;
  float seconds = 90, idleSeconds = 600;
  int character = 0;
  bool characterGiven = false;
  float rhythm = 0.7f;
  int direction = 0;
  int jobs = 1;
  std::string script;
  std::string plot;  // the campaign's curve as a PNG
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
               "usage: fight_probe [--rounds all|1,2,...,idle,arena] [--styles aimed,screen,rhythm,blind-rhythm,one-trick,"
               "blind-random,wall,still]\n"
               "                   [--seeds N] [--first-seed S] [--seconds S] [--idle-seconds S] [--character N]\n"
               "                   [--rhythm S] [--jobs N] [--script FILE]\n"
               "                   [--direction 0-7]\n"
               "       fight_probe --campaign [--campaign-seeds S,A,O,R,T] [--check] [--rounds 1,2,...] [--seconds S]\n"
               "                   [--first-seed S] [--character N] [--jobs N] [--plot FILE.png]\n"
               "Plays rounds headless with scripted players and prints Markdown tables of how the fights went;\n"
               "--campaign plays the levels with the character owned by then and --check tests the campaign's rules.\n");
  return why ? 2 : 0;
}

bool Number(const std::string& s, double lo, double hi, double* out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "S,A,O,R,T": the screen, aimed, each one-trick direction's, random and still player's seeds.
bool CampaignSeeds(const std::string& v, Options* o) {
  const std::vector<std::string> parts = Split(v);
  int* into[] = {&o->screenSeeds, &o->aimedSeeds, &o->oneTrickSeeds, &o->randomSeeds, &o->stillSeeds};
  if (parts.size() != std::size(into)) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    double x;
    if (!Number(parts[i], 0, 10000, &x)) return false;
    *into[i] = static_cast<int>(x);
  }
  return true;
}

int Parse(const std::vector<std::string>& args, int levelCount, Options* o) {
  std::string rounds = "all", styles = "aimed,rhythm,blind-rhythm,blind-random";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return Usage(nullptr);
    if (a == "--campaign" || a == "--check") {
      (a == "--campaign" ? o->campaign : o->check) = true;
      continue;
    }
    if (i + 1 >= args.size()) return Usage(("missing value after " + a).c_str());
    const std::string& v = args[++i];
    double x;
    if (a == "--rounds") rounds = v;
    else if (a == "--styles") styles = v;
    else if (a == "--seeds" && Number(v, 1, 100000, &x)) o->seeds = static_cast<int>(x);
    else if (a == "--first-seed" && Number(v, 0, 4294967295.0, &x)) o->firstSeed = static_cast<uint32_t>(x);
    else if (a == "--seconds" && Number(v, 1, 36000, &x)) o->seconds = static_cast<float>(x), o->secondsGiven = true;
    else if (a == "--campaign-seeds" && CampaignSeeds(v, o)) {}
    else if (a == "--idle-seconds" && Number(v, 1, 36000, &x)) o->idleSeconds = static_cast<float>(x);
    else if (a == "--character" && Number(v, 0, 9, &x)) o->character = static_cast<int>(x), o->characterGiven = true;
    else if (a == "--rhythm" && Number(v, 0.05, 60, &x)) o->rhythm = static_cast<float>(x);
    else if (a == "--direction" && Number(v, 0, SWIPE_DIRECTIONS - 1, &x)) o->direction = static_cast<int>(x);
    else if (a == "--jobs" && Number(v, 1, 64, &x)) o->jobs = static_cast<int>(x);
    else if (a == "--script") o->script = v;
    else if (a == "--plot") o->plot = v;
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
  if (o->check && !o->campaign) return Usage("--check goes with --campaign");
  if (!o->plot.empty() && !o->campaign) return Usage("--plot goes with --campaign");
  if (o->campaign) {
    std::erase_if(o->rounds, [](const RoundChoice& r) { return r.kind != RoundChoice::Level; });
    if (!o->secondsGiven) o->seconds = 300;
  }
  if (o->rounds.empty() || o->styles.empty()) return Usage("nothing to play");
  if (!o->script.empty() && (o->rounds.size() != 1 || o->styles.size() != 1 || o->seeds != 1))
    return Usage("--script needs one round, one style and --seeds 1");
  return -1;
}

// Plays every task, in `jobs` processes when more than one: each plays every jobs-th task and
// writes its records to a file of its own in `dir`. False, said on stderr, when a process fails.
bool PlayAll(const std::vector<RoundSetup>& tasks, int jobs, const fs::path& dir, std::vector<RoundRecord>* out) {
  fs::create_directories(dir);
  std::vector<RoundRecord>& records = *out;
  records.assign(tasks.size(), RoundRecord{});
  auto play = [&](int job, std::ostream* sink) {
    for (size_t i = static_cast<size_t>(job); i < tasks.size(); i += static_cast<size_t>(jobs)) {
      RoundRecord r = PlayRound(tasks[i]);
      if (sink) *sink << i << ' ' << Serialize(r) << '\n';
      else records[i] = std::move(r);
    }
  };
  if (jobs == 1) {
    play(0, nullptr);
    fs::remove_all(dir);
    return true;
  }
  std::vector<pid_t> children;
  for (int j = 0; j < jobs; ++j) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::ofstream sink(dir / ("job" + std::to_string(j) + ".txt"));
      play(j, &sink);
      sink.close();
      std::_Exit(sink ? 0 : 1);
    }
    if (pid < 0) {
      std::fprintf(stderr, "fight_probe: cannot start a process\n");
      return false;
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
  for (int j = 0; j < jobs; ++j) {
    std::ifstream in(dir / ("job" + std::to_string(j) + ".txt"));
    for (std::string line; std::getline(in, line);) {
      std::istringstream ls(line);
      size_t i;
      std::string rest;
      if (!(ls >> i) || i >= records.size() || !std::getline(ls, rest) || !Deserialize(rest, &records[i])) continue;
      ++got;
    }
  }
  fs::remove_all(dir);
  if (!ok || got != tasks.size()) {
    std::fprintf(stderr, "fight_probe: %zu of %zu rounds came back\n", got, tasks.size());
    return false;
  }
  return true;
}

// Every chosen level with the character owned by then, each style with its own number of seeds.
int RunCampaign(const LevelCatalog& catalog, const Options& o, const fs::path& dir) {
  const std::pair<PlayStyle, int> plan[] = {{PlayStyle::ScreenAimed, o.screenSeeds},
                                            {PlayStyle::Aimed, o.aimedSeeds},
                                            {PlayStyle::OneTrick, o.oneTrickSeeds * SWIPE_DIRECTIONS},
                                            {PlayStyle::BlindRandom, o.randomSeeds},
                                            {PlayStyle::Still, o.stillSeeds}};
  std::vector<RoundSetup> tasks;
  std::vector<LevelPlay> levels;
  for (const RoundChoice& r : o.rounds) {
    LevelPlay l;
    l.level = r.level;
    l.name = GameSession::GetLevelName(r.level);
    l.challenge = r.level >= CAMPAIGN_LEVELS;
    l.character = o.characterGiven ? o.character : CharacterForLevel(catalog, r.level);
    std::vector<std::string> kinds;
    for (const LevelEnemyData& e : catalog.levels[static_cast<size_t>(r.level)].level.enemies)
      if (e.listed) kinds.push_back(e.kind);
    for (size_t i = 0; i < kinds.size(); ++i) l.kinds += (i ? ", " : "") + kinds[i];
    for (auto [style, rounds] : plan) {
      if (rounds == 0) continue;
      l.styles.push_back({style, {}});
      for (int k = 0; k < rounds; ++k) {
        RoundSetup s;
        s.round = r;
        s.style = style;
        s.character = l.character;
        s.maxSeconds = o.seconds;
        s.rhythm = o.rhythm;
        s.seed = o.firstSeed + static_cast<uint32_t>(k);
        if (style == PlayStyle::OneTrick) {
          const int seed = k / SWIPE_DIRECTIONS;
          s.direction = k % SWIPE_DIRECTIONS;
          s.rhythm = ONE_TRICK_RHYTHMS[static_cast<size_t>(s.direction + seed) % std::size(ONE_TRICK_RHYTHMS)];
          s.seed = o.firstSeed + static_cast<uint32_t>(seed);
        }
        s.dataDir = dir;
        tasks.push_back(s);
      }
    }
    levels.push_back(std::move(l));
  }
  std::vector<RoundRecord> records;
  if (!PlayAll(tasks, o.jobs, dir, &records)) return 1;
  size_t at = 0;
  for (LevelPlay& l : levels)
    for (StyleRounds& s : l.styles)
      while (at < tasks.size() && tasks[at].round.level == l.level && tasks[at].style == s.style) s.rounds.push_back(records[at++]);
  std::printf("campaign probe: seeds from %u (screen %d, aimed %d, one-trick %d a direction, random %d, still %d), "
              "rounds cut off after %.0f s of play\n\n",
              o.firstSeed, o.screenSeeds, o.aimedSeeds, o.oneTrickSeeds, o.randomSeeds, o.stillSeeds, o.seconds);
  std::printf("%s", CampaignTable(levels).c_str());
  if (!o.plot.empty()) {
    const Picture p = CurvePlot(levels);
    if (!WritePng(o.plot, p.width, p.height, p.rgba)) {
      std::fprintf(stderr, "fight_probe: cannot write %s\n", o.plot.c_str());
      return 1;
    }
  }
  if (!o.check) return 0;
  const std::vector<std::string> failures = CampaignFailures(levels, o.seconds);
  std::printf("\n%s\n", failures.empty() ? "every rule of the campaign holds" : "broken rules:");
  for (const std::string& f : failures) std::printf("- %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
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
  if (o.campaign) return RunCampaign(catalog, o, dir);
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
        s.direction = o.direction;
        s.dataDir = dir;
        s.keepScript = !o.script.empty();
        tasks.push_back(s);
      }
  std::vector<RoundRecord> records;
  // A script is the input of one round: it is played in this process.
  if (!PlayAll(tasks, o.script.empty() ? o.jobs : 1, dir, &records)) return 1;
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
