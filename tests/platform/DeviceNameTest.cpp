// Which paths name a device of Windows rather than a file, from their text alone.
#include "platform/portable/PathText.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct DeviceCase {
    const char* name;
    std::u16string path;
    std::u16string device; // empty: a file (or nothing)
};

class DeviceNameTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceNameTest, NamesTheDeviceOrNothing) {
    EXPECT_EQ(DeviceNameIn(GetParam().path), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeviceNameTest,
    ::testing::Values(
        // Device names alone, in any case, with an extension, blanks, a stream, after a drive or a folder.
        DeviceCase{"Console", u"CON", u"CON"}, DeviceCase{"NullLowerCase", u"nul", u"NUL"},
        DeviceCase{"Printer", u"Prn", u"PRN"}, DeviceCase{"Auxiliary", u"AUX", u"AUX"},
        DeviceCase{"FirstPort", u"COM1", u"COM1"}, DeviceCase{"LastPrinterPort", u"lpt9", u"LPT9"},
        DeviceCase{"PortZero", u"COM0", u"COM0"}, DeviceCase{"PortSuperscriptTwo", u"COM\u00B2", u"COM\u00B2"},
        DeviceCase{"ConsoleInput", u"CONIN$", u"CONIN$"}, DeviceCase{"ConsoleOutput", u"conout$", u"CONOUT$"},
        DeviceCase{"WithExtension", u"CON.ini", u"CON"}, DeviceCase{"WithTwoExtensions", u"nul.tar.gz", u"NUL"},
        DeviceCase{"WithBlanksBeforeExtension", u"AUX  .ini", u"AUX"}, DeviceCase{"TrailingDot", u"CON.", u"CON"},
        DeviceCase{"WithStream", u"CON:x", u"CON"}, DeviceCase{"AfterDrive", u"C:NUL", u"NUL"},
        DeviceCase{"InFolder", u"C:\\Users\\x\\CON", u"CON"},
        DeviceCase{"InFolderWithSlashes", u"a/b/com3.txt", u"COM3"},
        DeviceCase{"InRelativeFolder", u"..\\lpt1.ini", u"LPT1"},
        // The system's namespaces: devices whole, files on a drive, share or volume.
        DeviceCase{"DevicePort", u"\\\\.\\COM1", u"\\\\.\\COM1"},
        DeviceCase{"DeviceNull", u"\\\\.\\NUL", u"\\\\.\\NUL"}, DeviceCase{"DeviceWithSlashes", u"//./CON", u"//./CON"},
        DeviceCase{"DevicePipe", u"\\\\.\\pipe\\quorix", u"\\\\.\\pipe\\quorix"},
        DeviceCase{"DeviceDisk", u"\\\\.\\PhysicalDrive0", u"\\\\.\\PhysicalDrive0"},
        DeviceCase{"DeviceBareDrive", u"\\\\.\\C:", u"\\\\.\\C:"},
        DeviceCase{"DeviceBareDriveWithSeparator", u"\\\\.\\C:\\", u"\\\\.\\C:\\"},
        DeviceCase{"LongPathPipe", u"\\\\?\\pipe\\x", u"\\\\?\\pipe\\x"},
        DeviceCase{"LongPathFile", u"\\\\?\\C:\\Quorix\\Quorix.ini", u""},
        DeviceCase{"LongPathFileNamedLikeADevice", u"\\\\?\\C:\\Quorix\\CON", u""},
        DeviceCase{"DeviceNamespaceFile", u"\\\\.\\c:\\Quorix.ini", u""},
        DeviceCase{"LongPathShare", u"\\\\?\\UNC\\server\\share\\Quorix.ini", u""},
        DeviceCase{"LongPathVolume", u"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\Quorix.ini", u""},
        // Files: names that only contain or resemble a device name.
        DeviceCase{"Empty", u"", u""}, DeviceCase{"Ordinary", u"C:\\Quorix\\Quorix.ini", u""},
        DeviceCase{"WordStartingWithDevice", u"Console.ini", u""}, DeviceCase{"PortWithoutDigit", u"COM", u""},
        DeviceCase{"PortWithTwoDigits", u"COM10", u""}, DeviceCase{"DeviceAfterDot", u"x.CON", u""},
        DeviceCase{"DeviceAsFolder", u"CON\\Quorix.ini", u""}, DeviceCase{"LeadingBlank", u" CON", u""},
        DeviceCase{"PosixNull", u"/dev/null", u""}, DeviceCase{"Share", u"\\\\server\\share\\Quorix.ini", u""}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
