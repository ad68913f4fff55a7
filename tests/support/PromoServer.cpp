/*
 * Serves a fixed descriptor and a picture from a loopback server, and writes platform files with a
 * replaced descriptor address. The constructor registers both handlers before it starts the
 * server.
 */
#include "support/PromoServer.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace zvtest {

PromoServer::PromoServer(std::string picture) {
  server_->Get("/promo/apps.json", [this](const httplib::Request&, httplib::Response& res) {
    // Built on each request, because the picture's Url needs the port, which is set only when
    // Start binds.
    const nlohmann::json descriptor = {{"AppsList-Android",
                                        {{{"AppTitle", "Zoo Keeper"},
                                          {"IconUrl", server_.Url("/promo/zoo.png")},
                                          {"Id", "com.quindle.zoo"}}}}};
    res.set_content(descriptor.dump(), "application/json");
  });
  server_->Get("/promo/zoo.png",
               [picture = std::move(picture)](const httplib::Request&, httplib::Response& res) {
                 res.set_content(picture, "image/png");
               });
  server_.Start();
}

std::string PromoServer::PlatformFile(const std::filesystem::path& folder,
                                      const std::string& descriptorUrl) {
  // Parsing throws when the template is missing or malformed, so nothing is written to the folder
  // then.
  nlohmann::json platform = nlohmann::json::parse(
      std::ifstream(std::string(ZV_SOURCE_DIR) + "/tests/e2e/loopback.platform.json"));
  platform["descriptor"] = descriptorUrl;
  const std::filesystem::path file = folder / "platform.json";
  std::ofstream(file) << platform.dump(2);
  return file.string();
}

}  // namespace zvtest
