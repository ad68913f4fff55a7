#pragma once
// The in-house promotion's server for end-to-end runs: a loopback server whose descriptor
// (/promo/apps.json) lists one app, "Zoo Keeper" (com.quindle.zoo), with its picture at
// /promo/zoo.png; plus the e2e platform file pointed at it.

#include <filesystem>
#include <string>

#include "support/LoopbackServer.h"

namespace zvtest {

class PromoServer {
 public:
  // Serves `picture` as the app's picture bytes.
  explicit PromoServer(std::string picture);

  [[nodiscard]] std::string DescriptorUrl() const { return server_.Url("/promo/apps.json"); }

  // Writes the e2e platform file with `descriptorUrl` as the descriptor's address into `folder`
  // and returns its path.
  [[nodiscard]] static std::string PlatformFile(const std::filesystem::path& folder,
                                                const std::string& descriptorUrl);

 private:
  LoopbackServer server_;
};

}  // namespace zvtest
