// The open-address rules, the command-line splitter and the 8-bit conversion.
#include "platform/core/address_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ResolveAddress;
using platform::SplitCommandLine;
using platform::ToEightBit;

// The current folder for the ResolveAddressTable cases. It is in FakeFiles itself, so an empty
// text resolves to it.
const std::string kCwd = "/opt/pocket";

// The files and folders the fake file system holds; only these exist.
const std::set<std::string>& FakeFiles() {
  // Lookup is by exact string. A case gets a file address only if ResolveAddress asks for the path
  // already folded, with forward slashes, no trailing slash and its bytes not yet percent-encoded.
  // "/opt/pocket/C" is there for the anchor case "C# notes/x.html".
  static const std::set<std::string> files = {
      "/opt/pocket",
      "/opt/pocket/games/viking/about.html",
      "/opt/pocket/games",
      "/opt/pocket/games/viking",
      "/top",
      "/srv/docs/readme.txt",
      "/opt/pocket/C",
      "/opt/pocket/My Games/100%/\xC3\xBC~_-.txt",
  };
  return files;
}

bool FakeExists(const std::string& path) { return FakeFiles().count(path) != 0; }

// `expected` takes one of three forms: the text unchanged, a file address for a path that exists,
// or "http:" put before the text as it was typed.
struct AddressCase {
  const char* text;
  const char* expected;
};

class ResolveAddressTable : public testing::TestWithParam<AddressCase> {};

TEST_P(ResolveAddressTable, Resolves) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(ResolveAddress(c.text, kCwd, FakeExists), c.expected) << "text: " << c.text;
}

// The prefix is recognised in any letter case, and what follows it is neither checked nor escaped:
// "a b" keeps its space, "/etc/passwd" passes though FakeFiles lacks it, and
// "HTTP:games/viking/about.html" stays as it is though that path exists.
INSTANTIATE_TEST_SUITE_P(
    PassedOnUnchanged, ResolveAddressTable,
    testing::Values(
        AddressCase{"http://example.com/a b#x", "http://example.com/a b#x"},
        AddressCase{"HTTP:games/viking/about.html", "HTTP:games/viking/about.html"},
        AddressCase{"hTtP:", "hTtP:"},
        AddressCase{"https://twitter.com/?status=Playing%20x", "https://twitter.com/?status=Playing%20x"},
        AddressCase{"HTTPS:x", "HTTPS:x"},
        AddressCase{"file:///etc/passwd#top", "file:///etc/passwd#top"},
        AddressCase{"FiLe:games/viking/about.html", "FiLe:games/viking/about.html"}));

// Near misses of the prefixes are paths; none of them exists here.
INSTANTIATE_TEST_SUITE_P(
    NearMissesArePaths, ResolveAddressTable,
    testing::Values(AddressCase{"http", "http:http"},
                    AddressCase{"httpx://a", "http:httpx://a"},
                    AddressCase{"https", "http:https"},
                    AddressCase{"file", "http:file"},
                    AddressCase{" http://a", "http: http://a"},
                    AddressCase{"mailto:pat@example.com", "http:mailto:pat@example.com"}));

// Folding works on the text alone, so ".." after about.html gives its folder although that is a
// file. Steps above the root stop there: from /opt/pocket, "../../../../top" uses two of its four
// steps to reach "/" and ends at "/top". For a path that does not exist, the fallback keeps the
// typed text, anchor included.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAddressTable,
    testing::Values(
        AddressCase{"games/viking/about.html", "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"games/viking/about.html#controls",
                    "file:///opt/pocket/games/viking/about.html#controls"},
        AddressCase{"games/missing/about.html", "http:games/missing/about.html"},
        AddressCase{"games/missing/about.html#top", "http:games/missing/about.html#top"},
        AddressCase{"./games/../games/viking/./about.html",
                    "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"games/viking/about.html/..", "file:///opt/pocket/games/viking"},
        AddressCase{"games/viking/..", "file:///opt/pocket/games"},
        AddressCase{"../../../../top", "file:///top"},
        AddressCase{"/../top/.", "file:///top"},
        AddressCase{"games//viking///about.html", "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"games/", "file:///opt/pocket/games"},
        AddressCase{"/srv/docs/readme.txt", "file:///srv/docs/readme.txt"},
        AddressCase{"/srv/docs/readme.txt#2", "file:///srv/docs/readme.txt#2"},
        AddressCase{"", "file:///opt/pocket"},
        AddressCase{"#only", "file:///opt/pocket#only"}));

// Backslashes separate folders as slashes do, but only in the resolved path. The last case does
// not exist, so its text comes back after "http:" with the backslashes still in it.
INSTANTIATE_TEST_SUITE_P(
    Backslashes, ResolveAddressTable,
    testing::Values(
        AddressCase{"games\\viking\\about.html", "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"games\\viking\\about.html#a", "file:///opt/pocket/games/viking/about.html#a"},
        AddressCase{"\\srv\\docs\\readme.txt", "file:///srv/docs/readme.txt"},
        AddressCase{"..\\..\\top", "file:///top"},
        AddressCase{"games\\gone\\about.html", "http:games\\gone\\about.html"}));

// The first '#' starts the anchor, even inside what was meant as a folder name.
INSTANTIATE_TEST_SUITE_P(
    FirstHashStartsAnchor, ResolveAddressTable,
    testing::Values(AddressCase{"C# notes/x.html", "file:///opt/pocket/C# notes/x.html"},
                    AddressCase{"D# notes/x.html", "http:D# notes/x.html"},
                    AddressCase{"games#a#b", "file:///opt/pocket/games#a#b"}));

// Only the path is encoded: the space becomes %20, the percent sign %25 and the two bytes of the
// umlaut %C3%BC, while ~ _ - and . stay. The anchor "x y" keeps its space. The existence check
// still sees the plain name, as FakeFiles lists it.
INSTANTIATE_TEST_SUITE_P(
    PercentEncoding, ResolveAddressTable,
    testing::Values(AddressCase{"My Games/100%/\xC3\xBC~_-.txt#x y",
                                "file:///opt/pocket/My%20Games/100%25/%C3%BC~_-.txt#x y"}));

// A Windows current folder: drive letters are roots, and the drive's colon
// survives in the address. Elsewhere "c:" is an ordinary name.
bool FakeDriveExists(const std::string& path) {
  // The roots "C:/" and "//server/share/" keep their final slash, unlike other folders. The
  // literal is broken after \x9C because a hex escape takes in all hex digits that follow, and the
  // "be" of "bersicht" would be read as two more; the "r" after \xBC needs no such break.
  static const std::set<std::string> files = {
      "C:/Pocket Games/games/viking/about.html", "C:/x", "D:/Docs/read me.txt", "C:/",
      "C:/Spiele \xC3\x9C" "bersicht/100%/a b.html",
      "/opt/pocket/c:/x", "//server/share/Pocket Games/games/viking/about.html",
      "//server/share/", "//server/share/x", "//nas/b\xC3\xBCro/a b.html"};
  return files.count(path) != 0;
}

// The current folder is part of the case here because its form selects the rules: the same "c:/x"
// would be a drive path under "C:/Pocket Games" but is a plain relative name under "/opt/pocket".
struct DriveCase {
  const char* text;
  const char* cwd;
  const char* expected;
};

class ResolveOnDrives : public testing::TestWithParam<DriveCase> {};

TEST_P(ResolveOnDrives, Resolves) {
  const DriveCase& c = GetParam();
  EXPECT_EQ(ResolveAddress(c.text, c.cwd, FakeDriveExists), c.expected) << "text: " << c.text;
}

// Going up stops at the drive, so "../../../x" from "C:/Pocket Games" gives "C:/x", and ".." from
// "C:/" stays there. A text with its own drive ignores the current folder. Spaces and percent
// signs are encoded, but bytes beyond ASCII stay raw here, unlike in the PercentEncoding case. In
// the last case the colon is part of a name and becomes %3A.
INSTANTIATE_TEST_SUITE_P(
    DriveLetters, ResolveOnDrives,
    testing::Values(
        DriveCase{"games/viking/about.html#keys", "C:/Pocket Games",
                  "file:///C:/Pocket%20Games/games/viking/about.html#keys"},
        DriveCase{"games\\viking\\about.html", "C:\\Pocket Games",
                  "file:///C:/Pocket%20Games/games/viking/about.html"},
        DriveCase{"../../../x", "C:/Pocket Games", "file:///C:/x"},
        DriveCase{"D:\\Docs\\read me.txt", "C:/Pocket Games", "file:///D:/Docs/read%20me.txt"},
        DriveCase{"..", "C:/", "file:///C:/"},
        DriveCase{"100%/a b.html#top", "C:/Spiele \xC3\x9C" "bersicht",
                  "file:///C:/Spiele%20\xC3\x9C" "bersicht/100%25/a%20b.html#top"},
        DriveCase{"games/absent.html", "C:/Pocket Games", "http:games/absent.html"},
        DriveCase{"c:/x", "/opt/pocket", "file:///opt/pocket/c%3A/x"}));

// A current folder on a network share: the share is the root, and the
// address keeps the server.
INSTANTIATE_TEST_SUITE_P(
    NetworkShares, ResolveOnDrives,
    testing::Values(
        DriveCase{"games/viking/about.html#keys", "//server/share/Pocket Games",
                  "file://server/share/Pocket%20Games/games/viking/about.html#keys"},
        DriveCase{"games\\viking\\about.html", "\\\\server\\share\\Pocket Games",
                  "file://server/share/Pocket%20Games/games/viking/about.html"},
        DriveCase{"../../../x", "//server/share/Pocket Games", "file://server/share/x"},
        DriveCase{"..", "//server/share", "file://server/share/"},
        DriveCase{"a b.html", "//nas/b\xC3\xBCro", "file://nas/b\xC3\xBCro/a%20b.html"},
        DriveCase{"C:\\x", "//server/share/Pocket Games", "file:///C:/x"},
        DriveCase{"absent.html", "//server/share", "http:absent.html"}));

// The current folder is folded together with the text: "/opt/pocket/menu/.." counts as
// "/opt/pocket", although FakeFiles has no "menu".
TEST(ResolveAddress, UsesTheGivenCurrentDirectory) {
  EXPECT_EQ(ResolveAddress("games/viking/about.html", "/opt/pocket/menu/..", FakeExists),
            "file:///opt/pocket/games/viking/about.html");
  // Two steps up from "/srv/docs" reach the root, and the rest of the text leads down again from
  // there.
  EXPECT_EQ(ResolveAddress("../../opt/pocket/games", "/srv/docs", FakeExists),
            "file:///opt/pocket/games");
  // This asks for "/games", which is not in FakeFiles; kCwd plays no part when another folder is
  // given.
  EXPECT_EQ(ResolveAddress("games", "/", FakeExists), "http:games");
}

// An empty list and a list holding one empty word are different results: a blank line gives the
// first, a pair of quotes the second.
struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

class SplitCommandLineTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTable, Splits) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitCommandLine(c.line), c.words) << "line: " << c.line;
}

// Spaces and tabs separate words only outside quotes. The quotes are dropped and do not end a
// word, so pre"mid dle"post is the single word "premid dlepost". A pair with nothing inside still
// makes an empty word. A quote left open runs to the end of the line, and with nothing after it
// gives an empty last word.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTable,
    testing::Values(SplitCase{"", {}},
                    SplitCase{" \t  ", {}},
                    SplitCase{"viking.exe", {"viking.exe"}},
                    SplitCase{"\"viking.exe\"", {"viking.exe"}},
                    SplitCase{"\"Disco Comets.exe\"", {"Disco Comets.exe"}},
                    SplitCase{"a b", {"a", "b"}},
                    SplitCase{"  a \t b\t", {"a", "b"}},
                    SplitCase{"a\tb", {"a", "b"}},
                    SplitCase{"\"\"", {""}},
                    SplitCase{"a \"\" b", {"a", "", "b"}},
                    SplitCase{"pre\"mid dle\"post x", {"premid dlepost", "x"}},
                    SplitCase{"\"a\"\"b\"", {"ab"}},
                    SplitCase{"\"tab\tinside\"", {"tab\tinside"}},
                    SplitCase{"x \"runs to  the end", {"x", "runs to  the end"}},
                    SplitCase{"x \"", {"x", ""}}));

// These are std::string because an expected value can hold a zero byte, at which a plain C string
// would end.
struct EightBitCase {
  std::string utf8;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EightBitCase. Without it a case would be shown as a dump of the struct's raw bytes.
void PrintTo(const EightBitCase& c, std::ostream* out) { *out << testing::PrintToString(c.utf8); }

class ToEightBitTable : public testing::TestWithParam<EightBitCase> {};

// The text is taken as UTF-16 code units and the high byte of each is dropped. U+00E9 keeps E9,
// but U+20AC becomes AC, so the conversion cannot be undone in general.
TEST_P(ToEightBitTable, KeepsLowByteOfEachCodeUnit) {
  const EightBitCase& c = GetParam();
  EXPECT_EQ(ToEightBit(c.utf8), c.expected);
}

// A character beyond U+FFFF is two code units and so gives two bytes: D83D DE00 becomes 3D 00,
// which is why that case states its length of 4. Malformed input becomes U+FFFD, whose low byte is
// FD; the cut-off sequence E2 82 gives two of them, one for each byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToEightBitTable,
    testing::Values(
        EightBitCase{"", ""},
        EightBitCase{"\"viking.exe\"", "\"viking.exe\""},
        EightBitCase{"caf\xC3\xA9", "caf\xE9"},                        // U+00E9
        EightBitCase{"\xE2\x82\xAC", "\xAC"},                          // U+20AC
        EightBitCase{"a\xF0\x9F\x98\x80z", std::string("a\x3D\x00z", 4)},  // D83D DE00
        EightBitCase{"\xF4\x8F\xBF\xBF", "\xFF\xFF"},                  // U+10FFFF: DBFF DFFF
        EightBitCase{"\xFF", "\xFD"},                                  // U+FFFD
        EightBitCase{"x\xE2\x82", "x\xFD\xFD"}));

}  // namespace
