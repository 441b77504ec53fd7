/*
 * Plays one round of the real game without a window and writes down what happened. The engine is
 * set up from the round's choice and seed, an observer is put in before the scene loads, and the
 * game then advances in fixed frames. Between frames a scripted player is shown the state of the
 * fight and may answer with a direction, which is fed in as pointer events like a finger's swipe.
 * Each frame is also sampled for slashes, band reach, slow motion and snowballs. The finished
 * record can be turned into a line of text and read back.
 */
#include "probe/fight_round.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <random>
#include <sstream>

#include "camera/camera_controller.h"
#include "setup/game_setup.h"
#include "fighter/stickman_general_controller.h"
#include "fx/audio_output.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/app/app_options.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/input_script.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/render/sprite_renderer.h"
#include "probe/screen_player.h"
#include "spawning/snowball_controller.h"

namespace fb::probe {

using SGC = StickmanGeneralController;
using State = GameController::GameState;

namespace {

constexpr float FRAME = 1.0f / 120.0f;
constexpr int SCREEN_W = 540, SCREEN_H = 1170;
// A swipe from the middle of the screen, this many pixels long, over five frames.
constexpr float SWIPE_LENGTH = 160.0f;

glm::vec3 Feet(const Entity& e) { return e.GetTransform().Position(); }

// The swipe that slashes towards `target`: the screen direction is the move's direction in
// the fighter's own frame (right is its right, down is forward).
glm::vec2 AimAt(const SGC& player, glm::vec3 target) {
  const Transform& t = player.GetTransform();
  // Undoing the fighter's rotation gives the target's place as seen by the fighter. One 3 units
  // straight ahead becomes (0, -1), down the screen; one straight to its right becomes (1, 0).
  // Height plays no part, and a target right at the feet falls back to straight ahead.
  const glm::vec3 local = glm::inverse(t.Rotation()) * (target - t.Position());
  const glm::vec2 d{local.x, -local.z};
  return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2{0, -1};
}

// What an aimed player goes for: the nearest living enemy, or the nearest snowball still on the
// arena.
const Entity* NearestTarget(Engine& engine, GameController& gc, glm::vec3 from) {
  // Stays null when nothing qualifies, and the aiming styles then swipe straight ahead.
  const Entity* best = nullptr;
  float bestDistance = 1e9f;
  // Distance is measured across the ice only, so a difference in height does not change which
  // target is nearest. Between equals the first one found stays.
  auto consider = [&](const Entity& e) {
    glm::vec3 d = Feet(e) - from;
    d.y = 0;
    if (glm::length(d) < bestDistance) bestDistance = glm::length(d), best = &e;
  };
  // Idle rounds are about snowballs, while arena enemies are found by tag and a level's enemies
  // among the children of the level object. Balls at or below the border are left out, so the
  // player does not chase one that has already dropped.
  if (gc.LevelTypeSelected() == GameController::LEVEL_TYPE_IDLE) {
    for (Entity* e : engine.FindAllWithTag(SGC::ENEMY_SLICEABLE_PART_TAG))
      if (e->GetComponent<SnowballController>() && Feet(*e).y > SnowballController::TRUE_VERTICAL_BORDER) consider(*e);
  } else if (gc.LevelTypeSelected() == GameController::LEVEL_TYPE_ARENA) {
    for (Entity* e : engine.FindAllWithTag(SGC::ENEMY_RAGDOLL_TAG))
      if (auto* s = e->GetComponent<SGC>(); s && !s->IsDead()) consider(*e);
  } else if (Entity* level = gc.LevelObject()) {
    // Every living enemy, whether it must die or not: one that need not die still cuts.
    for (const SGC* s : level->GetComponentsInChildren<SGC>())
      if (!s->IsDead()) consider(s->GetEntity());
  }
  return best;
}

// Counts the snowballs on the arena, and those that have newly fallen off it since the last
// call (`fallen` keeps the ones already counted).
int SnowballsOnArena(Engine& engine, std::vector<Ref<Entity>>* fallen, int* newlyFallen) {
  int n = 0;
  // References to balls that no longer exist go first, so the list holds just the fallen ones
  // still in the scene.
  std::erase_if(*fallen, [](const Ref<Entity>& e) { return !e; });
  for (Entity* e : engine.FindAllWithTag(SGC::ENEMY_SLICEABLE_PART_TAG)) {
    if (!e->GetComponent<SnowballController>()) continue;
    if (Feet(*e).y > SnowballController::TRUE_VERTICAL_BORDER) {
      ++n;
    } else if (std::none_of(fallen->begin(), fallen->end(), [e](const Ref<Entity>& f) { return f.Get() == e; })) {
      fallen->emplace_back(e);
      ++*newlyFallen;
    }
  }
  return n;
}

// How far ahead of the fighter's feet, across the ice, the band it draws now reaches.
bool BandReach(const SGC& s, float* reach) {
  // The farthest point of a flat rectangle in a given direction is one of its corners, so the four
  // corners are enough. Without a drawn band, or with a fighter facing straight up or down, the
  // answer is false and `reach` is left alone.
  Band b;
  if (!DrawnBand(s, &b)) return false;
  glm::vec3 fwd = s.GetTransform().Forward();
  fwd.y = 0;
  if (glm::length(fwd) < 1e-4f) return false;
  fwd = glm::normalize(fwd);
  const glm::vec3 feet = Feet(s.GetEntity());
  float best = -1e9f;
  for (float su : {-1.0f, 1.0f})
    for (float sv : {-1.0f, 1.0f})
      best = std::max(best, glm::dot(b.centre + su * b.halfU * b.axisU + sv * b.halfV * b.axisV - feet, fwd));
  *reach = best;
  return true;
}

// The swipes a style makes, one at a time; Next answers with a direction when it is time.
class Swiper {
 public:
  // The random numbers follow from the round's seed alone, so the same seed makes the same
  // sequence of draws.
  Swiper(const RoundSetup& s)
      : style_(s.style), rhythm_(s.rhythm), direction_(s.direction), rng_(s.seed * 7919u + 17u) {}

  // `now` scaled seconds; `free` the sword idle with the stamina for a move; `target` what the
  // aimed and rhythm players go for; `view` what the screen shows, for the screen player. Before
  // the round has started every style makes its own first move at once (the still player taps).
  bool Next(double now, bool started, bool free, const SGC& player, const Entity* target,
            const std::optional<ScreenView>& view, glm::vec2* dir) {
    switch (style_) {
      case PlayStyle::Still:
        // The zero direction makes the pointer go up where it went down, a tap. Once the round has
        // started this player does nothing more.
        if (started) return false;
        *dir = glm::vec2(0);
        return true;
      case PlayStyle::Aimed:
        if (started && !free) return false;
        *dir = target ? AimAt(player, Feet(*target)) : glm::vec2(0, -1);
        return true;
      case PlayStyle::Wall: {
        if (started && !free) return false;
        // Aims far out sideways at the fighter's own depth, on the side of the middle it already
        // stands on, so it keeps going the same way instead of crossing back.
        const glm::vec3 p = Feet(player.GetEntity());
        *dir = AimAt(player, glm::vec3(p.x >= 0 ? 100.0f : -100.0f, p.y, p.z));
        return true;
      }
      case PlayStyle::ScreenAimed: {
        // During a close-up the player waits without moving its next swipe time, so it can act as
        // soon as the close-up is over if the pace has passed by then.
        if (view && view->closeUp) return false;
        if (started && now < next_) return false;
        // Counted from this decision, not from the time that was due, so a late swipe is not
        // followed by a hurried one.
        next_ = now + SCREEN_PLAYER_PACE;
        const std::optional<glm::vec2> swipe = view ? ScreenSwipe(*view) : std::nullopt;
        *dir = swipe ? *swipe : glm::vec2(0, -1);  // nobody in sight: on down the lane
        return true;
      }
      case PlayStyle::Rhythm:
      case PlayStyle::BlindRhythm:
      case PlayStyle::OneTrick:
      case PlayStyle::BlindRandom:
        break;
    }
    // The timed styles go by the clock and ignore `free`, so they also swipe in mid-slash or
    // without stamina. The game may refuse such a swipe.
    if (started && now < next_) return false;
    // For the random style this draws a number before the angle is drawn below. Swapping the two
    // would change every random round of a given seed.
    next_ = now + Interval();
    if (style_ == PlayStyle::Rhythm) {
      *dir = target ? AimAt(player, Feet(*target)) : glm::vec2(0, -1);
    } else if (style_ == PlayStyle::BlindRhythm) {
      // Round the star of eight directions, starting straight down the screen.
      const float a = glm::radians(-90.0f + 135.0f * static_cast<float>(count_++));
      *dir = {std::cos(a), std::sin(a)};
    } else if (style_ == PlayStyle::OneTrick) {
      *dir = OneTrickSwipe(direction_);
    } else {
      const float a = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(rng_);
      *dir = {std::cos(a), std::sin(a)};
    }
    return true;
  }

 private:
  double Interval() {
    if (style_ == PlayStyle::BlindRandom) return std::uniform_real_distribution<double>(0.3, 1.2)(rng_);
    return rhythm_;
  }
  PlayStyle style_;
  float rhythm_;
  int direction_;
  std::mt19937 rng_;
  // Scaled time before which a timed or screen player makes no further swipe once the round runs.
  double next_ = 0;
  // Swipes made by the blind rhythm. Each turns 135 degrees further, three eighths of a circle:
  // -90, 45, 180, 315 and so on, so eight swipes meet all eight directions once.
  int count_ = 0;
};

}  // namespace

// Steps of 45 degrees from straight down: 0 gives (0, -1), 2 gives (1, 0) to the right, 4 gives
// (0, 1) up. Direction 8 would be the same as 0.
glm::vec2 OneTrickSwipe(int direction) {
  const float a = glm::radians(-90.0f + 45.0f * static_cast<float>(direction));
  return {std::cos(a), std::sin(a)};
}

// StyleNamed compares against these names, so they must stay distinct, and changing one changes
// what it accepts.
const char* StyleName(PlayStyle s) {
  switch (s) {
    case PlayStyle::Aimed: return "aimed";
    case PlayStyle::ScreenAimed: return "screen";
    case PlayStyle::OneTrick: return "one-trick";
    case PlayStyle::Rhythm: return "rhythm";
    case PlayStyle::BlindRhythm: return "blind-rhythm";
    case PlayStyle::BlindRandom: return "blind-random";
    case PlayStyle::Wall: return "wall";
    case PlayStyle::Still: return "still";
  }
  return "?";
}

// The match is exact, capitals included. An unknown name leaves `out` untouched.
bool StyleNamed(const std::string& name, PlayStyle* out) {
  for (PlayStyle s : ALL_STYLES)
    if (name == StyleName(s)) return *out = s, true;
  return false;
}

std::string RoundChoice::Name() const {
  return kind == Idle ? "idle" : kind == Arena ? "arena" : "level " + std::to_string(level + 1);
}

RoundRecord PlayRound(const RoundSetup& setup) {
  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = setup.seed;
  cfg.dataDir = setup.dataDir;
  RoundRecord rec;
  Engine engine(cfg);
  engine.screenSize = {SCREEN_W, SCREEN_H};
  const RoundChoice& round = setup.round;
  // Set before the game is installed and the scene loads, so the chosen level already counts as
  // available by then.
  engine.Settings().SetInt(GameController::MAX_AVAILABLE_LEVEL_PREF_KEY, round.kind == RoundChoice::Level ? round.level : 0);
  AppOptions opt;
  if (round.kind == RoundChoice::Level) opt.level = round.level;
  opt.idle = round.kind == RoundChoice::Idle;
  opt.arena = round.kind == RoundChoice::Arena;
  opt.character = setup.character;
  opt.start = true;
  GameSetup game = MakeGameSetup();
  game.install(engine, opt);
  // Installed before the scene wakes, so every fighter reaches the observer.
  FightObserver& seen = *engine.AddModule<FightObserver>(engine);
  // Written as the program's recorder writes a session: each event at the frame it applies in.
  ScriptWriter script;
  std::vector<int64_t> slomoFrames;
  int64_t hintFrame = -1;
  if (setup.keepScript) {
    script.Seed(setup.seed);
    script.FrameTime(0, FRAME);
    // The hook holds references to locals of this function, so it is taken off again before the
    // script goes out of scope.
    engine.GetInput().onEventApplied = [&](const InputEvent& e) { script.Event(engine.GetTime().frameCount, e); };
  }
  engine.LoadSceneNow(game.startScene);
  if (game.afterStart) game.afterStart(engine, opt);
  engine.Tick(FRAME);

  auto* silent = dynamic_cast<SilentAudioDevice*>(&AudioOutput::Of(engine).Device());
  // Plays up to here are taken as heard, so sounds made while the scene started are not counted as
  // bumps.
  uint64_t heard = silent ? silent->PlayCount() : 0;
  auto countBumps = [&] {
    if (!silent || silent->PlayCount() == heard) return;
    // Only records newer than the last look count, and just those whose clip name begins with the
    // prefix. Moving `heard` up afterwards keeps a bump from being counted twice.
    for (const auto& r : silent->Records())
      if (r.sequence > heard && r.clip.rfind("snowball_bump", 0) == 0) ++rec.snowballBumps;
    heard = silent->PlayCount();
  };

  Swiper swiper(setup);
  std::deque<double> pending;  // release times of accepted swipes whose move has not cut yet
  size_t slashesSeen = 0;
  // Negative until the round becomes active. The time limit, the hint's time and the round's
  // length all count from this moment.
  double activeSince = -1;
  // The far negative value means that no band has been seen since the last reach was stored.
  float reach = -1e9f;
  bool slomo = false;
  float peakFov = 0;
  std::vector<Ref<Entity>> fallen;
  const Entity* gcEntity = engine.Find(GameController::GAME_CONTROLLER_OBJECT_NAME);
  GameController& gc = *gcEntity->GetComponent<GameController>();
  const glm::vec2 centre{SCREEN_W / 2.0f, SCREEN_H / 2.0f};
  // A backstop for a round that never becomes active or whose scaled time crawls. A limit of 60
  // seconds gives about 33,600 passes of the loop below, and a pass with a swipe takes five
  // frames.
  const int maxFrames = static_cast<int>((setup.maxSeconds + 10.0f) / FRAME * 4);

  // All play goes through this step, so that no frame passes without being sampled. A swipe calls
  // it five times.
  auto frame = [&] {
    seen.FrameStarts();
    engine.Tick(FRAME);
    const double now = engine.GetTime().time;
    if (activeSince < 0 && gc.CurrentGameState == State::Active) activeSince = now;
    // The hint as a player meets it: its canvas on the screen.
    if (rec.hintAt < 0 && activeSince >= 0 && gc.standoffHintCanvas && gc.standoffHintCanvas->ActiveInHierarchy()) {
      rec.hintAt = static_cast<float>(now - activeSince);
      hintFrame = engine.GetTime().frameCount;
    }
    // Each player slash that starts is the first cut of the oldest waiting swipe.
    for (; slashesSeen < seen.playerSlashStarts.size(); ++slashesSeen) {
      // A slash with no swipe waiting is passed over. Otherwise a release at 2.00 and a slash at
      // 2.10 give a latency of 0.10.
      if (pending.empty()) continue;
      rec.latencies.push_back(static_cast<float>(seen.playerSlashStarts[slashesSeen] - pending.front()));
      pending.pop_front();
    }
    // Keeps the farthest reach while a band is drawn and stores it once the band is gone: frames
    // of 0.8, 1.4 and 1.2 followed by one without a band store a single 1.4.
    if (SGC* p = gc.Player(); p && !p->IsDead()) {
      float r;
      if (BandReach(*p, &r)) reach = std::max(reach, r);
      else if (reach > -1e8f) rec.bandReach.push_back(reach), reach = -1e9f;
    }
    if (CameraController* rig = CameraController::OfMainCamera(engine)) {
      // Has to come before `slomo` is set, since it is the change from off to on that marks the
      // start.
      if (rig->IsSlomo() && !slomo) slomoFrames.push_back(engine.GetTime().frameCount);
      if (rig->IsSlomo()) slomo = true, peakFov = std::max(peakFov, rig->GetCamera()->fieldOfView);
      else if (slomo) rec.slomoPeakFov.push_back(peakFov), slomo = false, peakFov = 0;
    }
    // Looked at every frame, because a ball that fell and was destroyed between two looks would
    // never be counted as fallen.
    rec.maxSnowballs = std::max(rec.maxSnowballs, SnowballsOnArena(engine, &fallen, &rec.snowballsFallen));
    if (engine.GetTime().frameCount % 60 == 0) countBumps();
  };

  for (int f = 0; f < maxFrames; ++f) {
    if (gc.CurrentGameState == State::End) break;
    const double now = engine.GetTime().time;
    if (activeSince >= 0 && now - activeSince >= setup.maxSeconds) break;
    // Asked for anew on each pass, and the round stops here without waiting for the end state if
    // the player is missing or dead.
    SGC* player = gc.Player();
    if (!player || player->IsDead()) break;
    // Ready means no slash, preparation or queued move, and stamina for one more. The aimed and
    // wall players wait for this.
    const bool free = !player->IsSlashing() && !player->IsPrepping() && player->QueuedMoves() == 0 &&
                      player->Stamina() >= player->staminaConsumptionPerSlash;
    const Entity* target = NearestTarget(engine, gc, Feet(player->GetEntity()));
    const std::optional<ScreenView> view =
        setup.style == PlayStyle::ScreenAimed ? LookAtScreen(engine, gc) : std::nullopt;
    glm::vec2 dir;
    // With no swipe due, one frame goes by and the question is asked again.
    if (!swiper.Next(now, activeSince >= 0, free, *player, target, view, &dir)) {
      frame();
      continue;
    }
    Input& in = engine.GetInput();
    // From the middle at (270, 585) a swipe straight down ends at (270, 425). A zero direction
    // ends where it began.
    const glm::vec2 to = centre + SWIPE_LENGTH * dir;
    // Press, move and release are queued with frames between them, so the game meets them as
    // separate moments of one gesture.
    in.QueuePointerDown(centre);
    frame();
    frame();
    in.QueuePointerMove(to);
    frame();
    frame();
    const float before = player->Stamina();
    in.QueuePointerUp(to);
    frame();
    // Counts every gesture, including taps and swipes the game refused.
    ++rec.swipes;
    // An accepted swipe pays its stamina at once; the recovery of one frame is far less.
    if (gc.Player() == player && player->Stamina() < before) pending.push_back(engine.GetTime().time);
    // A zero-length preparation cuts in the release frame itself.
    for (; slashesSeen < seen.playerSlashStarts.size(); ++slashesSeen) {
      if (pending.empty()) continue;
      rec.latencies.push_back(static_cast<float>(seen.playerSlashStarts[slashesSeen] - pending.front()));
      pending.pop_front();
    }
  }
  // Picks up the bumps since the last regular look, which comes every 60 frames.
  countBumps();
  // A band still showing when play stops has not been stored by the frame step yet.
  if (reach > -1e8f) rec.bandReach.push_back(reach);
  // Read from the game's state, so running out of time does not by itself count as an ending.
  rec.ended = gc.CurrentGameState == State::End;
  rec.seconds = activeSince >= 0 ? static_cast<float>(engine.GetTime().time - activeSince) : 0.0f;
  if (round.kind == RoundChoice::Level) {
    LevelSettings* ls = gc.CurrentLevelSettings();
    // A level is won when it has ended, its list of enemies is empty and the player is alive. Idle
    // and arena rounds are never marked as won.
    rec.won = rec.ended && ls && ls->enemies.empty() && gc.Player() && !gc.Player()->IsDead();
  }
  rec.kills = seen.kills;
  rec.parries = seen.parries;
  rec.wallBounces = seen.wallBounces;
  rec.slashWallHits = seen.slashWallHits;
  rec.snowballsCut = seen.snowballsCut;
  if (setup.keepScript) {
    engine.GetInput().onEventApplied = nullptr;
    // The notes follow the recorded events as lines starting with #, grouped by kind and not
    // merged by frame.
    std::ostringstream notes;
    for (const StruckPoint& k : rec.kills)
      notes << "# frame " << k.frame << ": a kill by " << (k.byPlayer ? "the player" : "an enemy")
            << (k.insideBand ? ", struck in the band\n" : ", struck off the band\n");
    for (const StruckPoint& p : rec.parries)
      notes << "# frame " << p.frame << (p.insideBand ? ": a parry, met in both bands\n" : ": a parry, met off a band\n");
    for (int64_t f : slomoFrames) notes << "# frame " << f << ": a slow motion starts\n";
    if (hintFrame >= 0) notes << "# frame " << hintFrame << ": the hint to go after the enemy shows\n";
    rec.script = script.Text() + notes.str();
  }
  return rec;
}

namespace {

template <class T>
void PutList(std::ostringstream& o, const std::vector<T>& v) {
  // The count comes first so that the reader knows where the list stops: 0.5 and 0.25 become " 2
  // 0.5 0.25", an empty list " 0".
  o << ' ' << v.size();
  for (const T& x : v) o << ' ' << x;
}
// Seven values a point. The frame index is not among them, so a point read back has the default
// frame 0.
void PutPoints(std::ostringstream& o, const std::vector<StruckPoint>& v) {
  o << ' ' << v.size();
  for (const StruckPoint& p : v)
    o << ' ' << p.point.x << ' ' << p.point.y << ' ' << p.point.z << ' ' << p.distance << ' ' << p.insideBand << ' '
      << p.offBand << ' ' << p.byPlayer;
}
template <class T>
bool GetList(std::istringstream& in, std::vector<T>* v) {
  size_t n;
  if (!(in >> n)) return false;
  v->resize(n);
  for (T& x : *v)
    if (!(in >> x)) return false;
  return true;
}
// The values must be read in the order PutPoints writes them. A line that ends too soon gives
// false.
bool GetPoints(std::istringstream& in, std::vector<StruckPoint>* v) {
  size_t n;
  if (!(in >> n)) return false;
  v->resize(n);
  for (StruckPoint& p : *v)
    if (!(in >> p.point.x >> p.point.y >> p.point.z >> p.distance >> p.insideBand >> p.offBand >> p.byPlayer)) return false;
  return true;
}

}  // namespace

std::string Serialize(const RoundRecord& r) {
  std::ostringstream o;
  // Nine significant digits are enough for a float to come back exactly as it was.
  o.precision(9);
  o << r.ended << ' ' << r.won << ' ' << r.seconds << ' ' << r.swipes << ' ' << r.wallBounces << ' ' << r.slashWallHits
    << ' ' << r.maxSnowballs << ' ' << r.snowballBumps << ' ' << r.snowballsFallen << ' ' << r.snowballsCut;
  PutList(o, r.latencies);
  PutPoints(o, r.kills);
  PutPoints(o, r.parries);
  PutList(o, r.bandReach);
  PutList(o, r.slomoPeakFov);
  // The script is not part of the line, so it does not survive a trip through text.
  o << ' ' << r.hintAt;
  return o.str();
}

// Mirrors Serialize field by field, so a new field has to go into both at the same place. On false
// the record may be partly filled and should not be used.
bool Deserialize(const std::string& line, RoundRecord* r) {
  std::istringstream in(line);
  return static_cast<bool>(in >> r->ended >> r->won >> r->seconds >> r->swipes >> r->wallBounces >> r->slashWallHits >>
                           r->maxSnowballs >> r->snowballBumps >> r->snowballsFallen >> r->snowballsCut) &&
         GetList(in, &r->latencies) && GetPoints(in, &r->kills) && GetPoints(in, &r->parries) &&
         GetList(in, &r->bandReach) && GetList(in, &r->slomoPeakFov) && static_cast<bool>(in >> r->hintAt);
}

}  // namespace fb::probe
