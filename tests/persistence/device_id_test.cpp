// The device id file: an id the server would accept is kept as it is, whatever its length within
// the server's range; one it cannot use (too short, too long, a control character, a huge file)
// is kept aside and only then replaced, with a log line; the read never takes more than a small
// limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "persistence/data_folder.h"
#include "protocol/protocol.h"

namespace lg {
namespace {

struct IdCase {
    const char* name;
    std::string stored;  // the file's bytes
    bool kept;           // the same id comes back (without its line end)
};

class DeviceIdFile : public ::testing::TestWithParam<IdCase> {
protected:
    DeviceIdFile() { Application::SetDeviceIdCheck([](std::string_view id) { return protocol::IsUsableDeviceId(id); }); }
    ~DeviceIdFile() override { Application::SetDeviceIdCheck(nullptr); }
    test::DataFolder data;
};

TEST_P(DeviceIdFile, IsKeptWhenTheServerWouldAcceptItElseSetAsideAndMadeAnew) {
    const IdCase& c = GetParam();
    data.Write("device_id", c.stored);
    Application::SetPersistentDataPath(data.path());  // forgets the id of the last folder
    LogCapture log;
    const std::string id = Application::deviceUniqueIdentifier();
    if (c.kept) {
        EXPECT_EQ(id + "\n", c.stored.back() == '\n' ? c.stored : c.stored + "\n");
        EXPECT_TRUE(data.FilesStartingWith("device_id.corrupt-").empty());
        return;
    }
    EXPECT_TRUE(protocol::IsUsableDeviceId(id)) << id;
    EXPECT_EQ(data.Read("device_id"), id + "\n");
    const auto aside = data.FilesStartingWith("device_id.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "the old id is never lost";
    EXPECT_EQ(data.Read(aside[0]), c.stored);
    bool logged = false;
    for (const LogLine& line : log.Lines())
        logged |= line.message.rfind("[Application] The device id cannot be used (", 0) == 0 &&
                  line.message.find("kept it as " + data.File(aside[0]) + " and made a new one") != std::string::npos;
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, DeviceIdFile,
    ::testing::Values(IdCase{"TenCharacters", "abcdefghij\n", true},
                      IdCase{"TwelveWithoutLineEnd", "0123456789ab", true},
                      IdCase{"LongestAccepted", std::string(128, 'x') + "\n", true},
                      IdCase{"PrintableAsciiOfEveryKind", "A~!#$%&'()*+,-./:;<=>?@[]^_`{|}\n", true},
                      IdCase{"NineCharacters", "abcdefghi\n", false},
                      IdCase{"OneTooLong", std::string(129, 'x') + "\n", false},
                      IdCase{"Escape", "abc\x1b[31mdefghij\n", false},
                      IdCase{"Nul", std::string("abcdefgh\0ijkl\n", 14), false},
                      IdCase{"InnerSpace", "abcde fghijk\n", false},
                      IdCase{"LargerThanTheReadLimit", std::string(Application::kMaxDeviceIdFileBytes + 1, 'a'), false}),
    [](const ::testing::TestParamInfo<IdCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg
