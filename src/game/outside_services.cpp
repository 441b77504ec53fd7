/*
 * Registers the analytics client and the social-platform SDK as engine modules; the reporting code
 * looks them up with GetModule and copes when they are absent.
 */
#include "game/outside_services.h"

#include "platform/core/engine.h"
#include "platform/services/analytics_client.h"
#include "platform/services/services_config.h"
#include "platform/services/social_platform_sdk.h"

namespace fb {

void InstallOutsideServices(Engine& engine) {
  ServicesConfig services = LoadServicesConfig(DefaultServicesConfigPath());
  engine.AddModule<AnalyticsClient>(engine.Config().dataDir);
  engine.AddModule<SocialPlatformSdk>(services.socialInitFails);
}

}  // namespace fb
