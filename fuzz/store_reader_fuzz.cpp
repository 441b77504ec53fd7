// A settings file of any bytes: opened as the game opens its store (checked, moved aside when
// it is not a usable store of ours), then every stored key of the game read with each getter.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/settings_store.h"

namespace {

const char* const KEYS[] = {
    "CurrentCharacter", "CurrentLevel", "LevelTypeSelected", "MaxAvailableLevel", "SlomoEnabled",
    "SwiperSilhuetteEnabled", "SwiperArrowEnabled", "SwiperStaminaEnabled", "Gold", "Energy", "EnergyTimer",
    "LastSaveTime", "CumulativeWinTime", "CumulativeLostTime", "CharacterSold_1", "CharacterAvailableForSale_1",
    "AudioVolume", "MusicVolume", "PREFKEY_sessions_count", "PREFKEY_last_played_level", "key", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("fb-fuzz-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.db", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                             static_cast<std::streamsize>(size));
  std::string error;
  if (auto store = fb::SettingsStore::Open(dir, &error)) {
    for (const char* key : KEYS) {
      (void)store->GetInt(key, -1);
      (void)store->GetFloat(key, -1.0f);
      (void)store->GetFloatInRange(key, 0.5f, 0.0f, 1.0f);
      (void)store->GetString(key, "default");
      (void)store->HasKey(key);
    }
    // And it takes writes, as the game's first Save would.
    fb::SettingsStore::Transaction save(*store);
    store->SetInt("Gold", 1);
    store->SetString("LastSaveTime", "1700000000");
  } else if (error.empty()) {
    __builtin_trap();  // a refusal must say why
  }
  return 0;
}
