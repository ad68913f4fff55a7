#include "platform/navigation/NavBuildSettings.h"

namespace zv {

std::string NavBuildSettings::Problem() const {
  // Written so that NaN fails every test too.
  if (!(agentRadius > 0.0f)) return "agentRadius must be > 0";
  if (!(agentHeight > 0.0f)) return "agentHeight must be > 0";
  if (!(maxSlope >= 0.0f && maxSlope < 90.0f)) return "maxSlope must be at least 0 and below 90";
  if (!(stepHeight >= 0.0f)) return "stepHeight must be >= 0";
  return "";
}

}  // namespace zv
