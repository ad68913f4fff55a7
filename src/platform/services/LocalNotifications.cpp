/*
 * Keeps a list of notifications with absolute due times and logs each as shown once its time has
 * come. Send either passes the reminder to the user's timers or appends it to pending_; DeliverDue
 * moves due entries from pending_ to shown_. Changes to pending_ are written out whole by Save and
 * read back by Load in the constructor, so a schedule outlives the run. With user timers, or
 * without a folder, file_ stays empty and both do nothing.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/NetJson.h"
#include "platform/reflect/Value.h"
#include "platform/services/SystemClock.h"
#include "platform/services/UserTimerReminders.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace zv {
namespace {

// A text in double quotes, escaped so a line stays one line.
std::string Quoted(const std::string& text) {
  // Indent -1 gives the one-line form, and invalid UTF-8 is replaced, where the default handler
  // would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Whole values lose their decimals: 90.0 gives "90", while 1.5 goes through FormatReal.
std::string SecondsText(double s) {
  return std::floor(s) == s ? std::to_string(static_cast<long long>(s)) : FormatReal(s);
}

}  // namespace

LocalNotifications::LocalNotifications(std::optional<std::filesystem::path> dataFolder,
                                       bool userTimers)
    : userTimers_(userTimers) {
  if (dataFolder && !userTimers) file_ = *dataFolder / kFile;
  Load();
}

LocalNotifications& LocalNotifications::Of(World& world) {
  if (auto* s = world.GetSystem<LocalNotifications>()) return *s;
  return world.AddSystem<LocalNotifications>(DataFolder::Current(), false);
}

LocalNotifications& LocalNotifications::Install(World& world,
                                                std::optional<std::filesystem::path> dataFolder,
                                                bool userTimers) {
  return world.AddSystem<LocalNotifications>(std::move(dataFolder), userTimers);
}

void LocalNotifications::Initialize(const NotificationChannel& channel, bool cancelPending) {
  if (!channelRegistered_) {
    channelRegistered_ = true;
    log::Service("notification-channel " + channel.id + " " + Quoted(channel.name));
  }
  // Outside the once-per-run check, so a later Initialize can still cancel.
  if (cancelPending) CancelAll();
}

void LocalNotifications::Send(const std::string& channelId, const std::string& title,
                              const std::string& text, double delaySeconds,
                              const std::string& smallIcon, const std::string& largeIcon,
                              const std::string& data) {
  log::Service("notification-schedule " + Quoted(title) + " " + Quoted(text) + " in " +
               SecondsText(delaySeconds) + " s");
  if (userTimers_) {
    std::string why;
    if (!UserTimerReminders::Schedule(title, text, delaySeconds, why)) {
      log::Warning("the reminder could not be scheduled: " + why);
    }
    // Returns even after a failed Schedule, so in this mode nothing enters pending_ and DeliverDue
    // has nothing to show.
    return;
  }
  // Stored as a point in time, not a delay: sent at 1000 with a delay of 60 it is due at 1060,
  // also after a restart.
  pending_.push_back({channelId, title, text, data, SystemClock::Now() + delaySeconds});
  Save();
}

void LocalNotifications::CancelAll() {
  log::Service("notifications-cancel-all");
  if (userTimers_) UserTimerReminders::CancelAll();
  // Taken before the clear, so the file is rewritten only when the list it holds has changed.
  const bool had = !pending_.empty();
  pending_.clear();
  shown_.clear();
  if (had) Save();
}

void LocalNotifications::DeliverDue() {
  if (pending_.empty()) return;
  const double now = SystemClock::Now();
  bool any = false;
  // In the order they fall due.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
  // The sort lets the loop stop at the first entry not yet due: with 10, 20 and 30 at time 20, two
  // are shown and 30 stays.
  while (!pending_.empty() && pending_.front().fireAt <= now) {
    Notification n = std::move(pending_.front());
    pending_.erase(pending_.begin());
    log::Service("notification-shown " + Quoted(n.title) + " " + Quoted(n.text));
    shown_.push_back(std::move(n));
    any = true;
  }
  // Without this, the next start would load the shown entries and show them again.
  if (any) Save();
}

void LocalNotifications::Load() {
  if (!file_) return;
  auto text = AtomicFile::Read(*file_);
  if (!text) return;
  std::string why;
  auto json = NetJson::Parse(*text, &why);
  const nlohmann::json* list =
      json && json->is_object() && json->contains("pending") && (*json)["pending"].is_array()
          ? &(*json)["pending"]
          : nullptr;
  if (!list) {
    log::Warning(file_->string() + ": not a notification schedule; it starts empty");
    return;
  }
  for (const auto& item : *list) {
    auto title = NetJson::String(item, "title");
    auto body = NetJson::String(item, "text");
    auto fireAt = NetJson::Number(item, "fireAt");
    // An entry lacking one of these three is skipped and the rest still load; channel and data may
    // be absent and become empty.
    if (!title || !body || !fireAt) continue;
    pending_.push_back({NetJson::String(item, "channel").value_or(""), *title, *body,
                        NetJson::String(item, "data").value_or(""), *fireAt});
  }
}

void LocalNotifications::Save() const {
  if (!file_) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : pending_) {
    list.push_back({{"channel", n.channel},
                    {"title", n.title},
                    {"text", n.text},
                    {"data", n.data},
                    {"fireAt", n.fireAt}});
  }
  const nlohmann::json doc = {{"pending", list}};
  if (!AtomicFile::Write(*file_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                         false)) {
    log::Error(file_->string() + ": cannot keep the notification schedule");
  }
}

}  // namespace zv

ZV_PLACE_SYSTEM(zv::LocalNotifications, kNotifications);
