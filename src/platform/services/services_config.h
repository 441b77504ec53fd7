#pragma once
// The identifiers of the outside services (analytics, social platform, adverts). They are
// configuration, read from assets/services.json, never constants in code.
#include <string>

namespace fb {

struct ServicesConfig {
  std::string analyticsGameKey = "";
  std::string analyticsSecretKey = "";
  std::string socialAppId = "";
  // Makes the local social-platform SDK's initialisation fail (to see the diagnostic line).
  bool socialInitFails = false;
  std::string adsGameId = "0000000";
  bool adsTestMode = false;
};

// Reads `path`; a missing or broken file logs one line and gives the defaults.
ServicesConfig LoadServicesConfig(const std::string& path);
// assets/services.json of this build.
std::string DefaultServicesConfigPath();

}  // namespace fb
