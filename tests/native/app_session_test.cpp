// The session: the program's model built from one bundle of ports, its start sequence, Apply through the
// profile bar, and the one count of open boxes and choosers.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/app/session.h"
#include "core/util/text.h"
#include "native/session_fixture.h"
#include "native/tarnctl_runner.h"

namespace {

namespace fs = std::filesystem;

class SessionTest : public tarn::testing::SessionFixture {
 protected:
  // The requests the mouse got since `from`, as control code and the whole input in hex: what a write sends.
  std::vector<std::pair<std::uint32_t, std::string>> Requests(std::size_t from = 0) {
    std::vector<std::pair<std::uint32_t, std::string>> sent;
    const auto log = mouse.Log();
    for (std::size_t i = from; i < log.size(); ++i) sent.push_back({log[i].controlCode, tarn::ToHex(log[i].input)});
    return sent;
  }

  tarn::SettingsState settings;
  tarn::Session session{Ports(mouse), settings, language, u"C:\\Tarn\\"};
};

TEST_F(SessionTest, TheStartSequenceOpensTheDeviceThenLoadsTheProfiles) {
  ASSERT_TRUE(session.StartDriverLink({}));
  ASSERT_TRUE(session.OpenDevice());
  const auto log = mouse.Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().requestType, tarn::kSetupRequest) << "the setup request ends the opening";
  EXPECT_TRUE(log.back().succeeded);

  session.LoadSettings();
  EXPECT_TRUE(fs::exists(dir / "C" / "Tarn" / "Profile" / "Profile1.cfg"));
  EXPECT_TRUE(registry.Get(tarn::kSettingsKeyPath, u"ConfigInfo"));
  EXPECT_EQ(settings.Current().filePath, u"C:\\Tarn\\Profile\\Profile1.cfg");
}

TEST_F(SessionTest, WithoutTheMouseTheDeviceDoesNotOpenAndNothingIsSent) {
  mouse.Unplug();
  ASSERT_TRUE(session.StartDriverLink({}));
  EXPECT_FALSE(session.OpenDevice());
  for (const auto& request : mouse.Log()) EXPECT_NE(request.requestType, tarn::kSetupRequest);
}

// A driver missing at start (not installed, or blocked by Windows) is told once, Apply says it again, and
// the current Profile reaches the mouse as soon as the driver opens; the retries in between send nothing.
TEST_F(SessionTest, ADriverMissingAtStartIsToldAndTheProfileWrittenWhenItOpens) {
  std::vector<std::u16string> unasked;
  session.Notices().OnUnasked([&](const std::u16string& text) { unasked.push_back(text); });
  mouse.SetDriverInstalled(false);
  ASSERT_TRUE(session.StartDriverLink({}));
  EXPECT_FALSE(session.OpenDevice());
  session.LoadSettings();
  EXPECT_TRUE(session.DriverMissing());
  session.Notices().DriverMissingAtStart();
  const std::u16string noDriver = tarn::WriteFailureText(language, tarn::WriteFailure::DriverUnavailable);
  EXPECT_EQ(unasked, (std::vector<std::u16string>{noDriver}));

  settings.model.dpiLevels = {2500, 0, 0};
  session.Bar().Apply(u"Waiting");
  EXPECT_EQ(dialogs.infoBoxes, (std::vector<std::u16string>{noDriver})) << "the user asked: the box again";
  EXPECT_FALSE(session.RetryDriver());
  EXPECT_EQ(unasked.size(), 1u) << "a retry that finds no driver says nothing more";
  EXPECT_TRUE(mouse.Log().empty()) << "nothing reached a driver that is not there";
  EXPECT_FALSE(fs::exists(dir / "C" / "Tarn" / "Profile" / "Profile1.cfg.new"));

  mouse.SetDriverInstalled(true);
  EXPECT_TRUE(session.RetryDriver());
  EXPECT_FALSE(session.DriverMissing());
  EXPECT_TRUE(mouse.Violations().empty());
  const auto state = nlohmann::json::parse(mouse.StateJson());
  EXPECT_EQ(state["sensitivity"].get<std::string>().substr(0, 2), "25") << mouse.StateJson();
  EXPECT_EQ(settings.model.profileName, u"Waiting") << "the edits were kept and are what was written";
  EXPECT_FALSE(session.WriteOwed());

  // Opened again later (a device arrival): no write is owed, only the setup request goes out.
  const std::size_t before = mouse.Log().size();
  EXPECT_TRUE(session.RetryDriver());
  const auto log = mouse.Log();
  ASSERT_GT(log.size(), before);
  EXPECT_EQ(log.back().requestType, tarn::kSetupRequest);
  for (std::size_t i = before; i < log.size(); ++i)
    EXPECT_NE(log[i].requestType, tarn::kReportRequest) << "nothing written to the mouse";
}

// Apply of the window and `tarnctl traffic` (the same write `tarnctl apply` makes) send the same requests
// for the same Profile: both are the session's one write.
TEST_F(SessionTest, ApplySendsWhatTarnctlShowsForTheSavedProfile) {
  ASSERT_TRUE(session.StartDriverLink({}));
  ASSERT_TRUE(session.OpenDevice());
  session.LoadSettings();
  settings.model.dpiLevels[0] = 1600;
  settings.model.reportRate = 2;
  const std::size_t before = mouse.Log().size();
  session.Bar().Apply(u"Mine");
  const auto applied = Requests(before);
  ASSERT_FALSE(applied.empty());
  EXPECT_TRUE(mouse.Violations().empty());
  EXPECT_EQ(settings.model.profileName, u"Mine");

  const auto run = tarn::testing::Tarnctl("traffic " + (dir / "C" / "Tarn" / "Profile" / "Profile1.cfg").string());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  std::vector<std::pair<std::uint32_t, std::string>> shown;
  for (const auto& request : json["requests"]) shown.push_back({request["code"], request["hex"]});
  EXPECT_EQ(shown, applied);
}

// Every box and chooser shown through the session counts as open while it runs.
TEST_F(SessionTest, BoxesAndChoosersCountAsOpenWhileTheyRun) {
  std::vector<bool> seen;
  dialogs.whileOpen = [&] { seen.push_back(session.Modal().Open()); };
  session.Dialogs().ShowInfoBox(u"Box", tarn::InfoBoxMode::OkOnly);
  session.Dialogs().ChooseFile({});
  session.Dialogs().RunComboKeyDialog();
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(session.Modal().Open());

  class Watching final : public tarn::NotificationPort {
   public:
    tarn::MessageAnswer ShowMessage(std::u16string_view, std::u16string_view, tarn::MessageButtons) override {
      open = session && session->Modal().Open();
      return tarn::MessageAnswer::Ok;
    }
    tarn::Session* session = nullptr;
    bool open = false;
  };
  tarn::SettingsState other;
  Watching watching;
  tarn::Session watched{tarn::SessionPorts{registry, files, watching, dialogs, mouse, semaphores, hid, mouse, clock,
                                           pointer, foreground, layout, debug, nullptr},
                        other, language, u"C:\\Tarn\\"};
  watching.session = &watched;
  watched.Notifications().ShowMessage(u"Page box", u"Warning", tarn::MessageButtons::Ok);
  EXPECT_TRUE(watching.open) << "a page's box counts";
}

}  // namespace
