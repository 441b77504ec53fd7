/*
 * Loading starts from the struct's defaults and overlays the keys one by one, so a bad field costs
 * only itself, while a file that cannot be opened or parsed leaves every default.
 */
#include "platform/services/services_config.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/assets_dir.h"
#include "platform/core/log.h"

namespace fb {

namespace {

// T follows the destination field. A missing key is silent; a failed conversion throws before the
// assignment, so *out keeps its default.
template <class T>
void Take(const nlohmann::json& j, const char* key, T* out, const std::string& path) {
  if (!j.contains(key)) return;
  try {
    *out = j.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    Log("services config '%s': field '%s' has the wrong type; using the default", path.c_str(), key);
  }
}

}  // namespace

ServicesConfig LoadServicesConfig(const std::string& path) {
  ServicesConfig c;
  std::ifstream f(path);
  if (!f) {
    Log("services config '%s' not found; using placeholder identifiers", path.c_str());
    return c;
  }
  // With exceptions off, a syntax error yields a discarded value, which the next check catches
  // along with valid arrays and scalars.
  nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log("services config '%s' is not a JSON object; using placeholder identifiers", path.c_str());
    return c;
  }
  Take(j, "analyticsGameKey", &c.analyticsGameKey, path);
  Take(j, "analyticsSecretKey", &c.analyticsSecretKey, path);
  Take(j, "socialAppId", &c.socialAppId, path);
  Take(j, "socialInitFails", &c.socialInitFails, path);
  Take(j, "adsGameId", &c.adsGameId, path);
  Take(j, "adsTestMode", &c.adsTestMode, path);
  return c;
}

std::string DefaultServicesConfigPath() { return AssetsDir() + "/services.json"; }

}  // namespace fb
