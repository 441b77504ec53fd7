#pragma once
// The outside services the round reports to, as engine modules: the analytics client (its
// events kept under the engine's data folder) and the social-platform SDK, set up from the
// services file (platform/services/services_config.h). The set-up calls it once per engine.
namespace fb {

class Engine;

void InstallOutsideServices(Engine& engine);

}  // namespace fb
