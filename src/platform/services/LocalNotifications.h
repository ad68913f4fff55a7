#pragma once
// Local notifications: a channel registered once per run, cancel all, and one notification
// scheduled after a delay. Two ways to deliver, chosen at start:
//
// - the user's service manager (the desktop player, where it runs): each notification is a
//   transient user timer that shows it even when the game has quit (UserTimerReminders);
// - otherwise (run, tests, CI) a schedule kept in the data folder's "notifications.json": due
//   notifications are shown (logged) at the start of every frame, at start for those that fell
//   due while the game was closed, and by the runner's `away` step.
//
// Every operation writes its service line:
//   service notification-channel <id> "<name>"
//   service notification-schedule "<title>" "<text>" in <seconds> s
//   service notifications-cancel-all
//   service notification-shown "<title>" "<text>"
// Due times are read from SystemClock.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/services/NotificationChannel.h"

namespace zv {

class LocalNotifications : public WorldSystem {
 public:
  static constexpr const char* kFile = "notifications.json";

  struct Notification {
    std::string channel;
    std::string title;
    std::string text;
    std::string data;   // custom data that comes back when the app is opened from it
    double fireAt = 0;  // SystemClock seconds
  };

  // Without a folder the schedule lives in memory only.
  LocalNotifications(std::optional<std::filesystem::path> dataFolder, bool userTimers);

  // The world's service: as installed at start, else a file-backed one over the data folder.
  static LocalNotifications& Of(World& world);
  static LocalNotifications& Install(World& world, std::optional<std::filesystem::path> dataFolder,
                                     bool userTimers);

  // The first call of the run registers `channel`; with `cancelPending`, every notification of
  // the app, pending or shown, is cancelled.
  void Initialize(const NotificationChannel& channel, bool cancelPending);
  // Schedules a notification on `channelId`, due `delaySeconds` from now. Icons are names of
  // pictures; the desktop shows none, so they only travel along.
  void Send(const std::string& channelId, const std::string& title, const std::string& text,
            double delaySeconds, const std::string& smallIcon, const std::string& largeIcon,
            const std::string& data);
  void CancelAll();
  // The custom data of the notification that opened the app; this desktop never opens it so.
  [[nodiscard]] std::optional<std::string> OpenedFrom() const { return std::nullopt; }

  // Shows the notifications that are due now.
  void DeliverDue();
  [[nodiscard]] const std::vector<Notification>& pending() const { return pending_; }
  [[nodiscard]] const std::vector<Notification>& shown() const { return shown_; }
  [[nodiscard]] bool usesUserTimers() const { return userTimers_; }

  void ActivateScenes(World& world) override { DeliverDue(); }

 private:
  void Load();
  void Save() const;

  std::optional<std::filesystem::path> file_;
  bool userTimers_ = false;
  bool channelRegistered_ = false;
  std::vector<Notification> pending_;
  std::vector<Notification> shown_;  // this run, until cancelled
};

}  // namespace zv
