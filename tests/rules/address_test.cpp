// The open-address rules, the command-line splitter and the 8-bit conversion.
#include "rules/address_rules.h"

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

// The current folder for each ResolveAddressTable case. Relative text is resolved against it, so
// "games/" is looked up as /opt/pocket/games. The entries in FakeFiles and the expected addresses
// spell this folder out, so all three must change together.
const std::string kCwd = "/opt/pocket";

// The files and folders the fake file system holds; only these exist.
const std::set<std::string>& FakeFiles() {
  // Lookups compare whole strings, so a path is found only when it arrives with forward slashes,
  // no dot segments, and no doubled or trailing slash. A file does not imply its folders:
  // /opt/pocket/games/viking has an entry of its own because a case resolves to it. /opt/pocket is
  // there for the empty text, and /opt/pocket/C for "C# notes/x.html", which is cut at the '#'.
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

// Stands in for the file system as the exists callback. The entry with a space, a percent sign and
// non-ASCII bytes is stored raw, so the lookup must come before the escaping: an already escaped
// path would count as missing and turn into an "http:" address.
bool FakeExists(const std::string& path) { return FakeFiles().count(path) != 0; }

struct AddressCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its instantiation. "RelativeFile" can appear under both Paths and
  // Backslashes because the instantiation's prefix differs.
  const char* name;
  const char* text;
  const char* expected;
};

// PrintToStringParamName names each test through this function. GoogleTest finds it by
// argument-dependent lookup, so it has to stay in the same namespace as AddressCase; without it
// the struct would be printed as raw bytes, which is no valid test name.
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class ResolveAddressTable : public testing::TestWithParam<AddressCase> {};

TEST_P(ResolveAddressTable, Resolves) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(ResolveAddress(c.text, kCwd, FakeExists), c.expected) << "text: " << c.text;
}

// The prefix counts in any letter case, but only with its colon. What follows comes back byte for
// byte: the space in "a b#x" is not escaped, and "HTTP:games/viking/about.html" is not turned into
// a file address although the rest names a file that exists.
INSTANTIATE_TEST_SUITE_P(
    PassedOnUnchanged, ResolveAddressTable,
    testing::Values(AddressCase{"HttpWithSpaceAndAnchor", "http://example.com/a b#x",
                                "http://example.com/a b#x"},
                    AddressCase{"UpperCaseHttpBeforeAPath", "HTTP:games/viking/about.html",
                                "HTTP:games/viking/about.html"},
                    AddressCase{"MixedCaseHttpAlone", "hTtP:", "hTtP:"},
                    AddressCase{"HttpsWithQuery", "https://twitter.com/?status=Playing%20x",
                                "https://twitter.com/?status=Playing%20x"},
                    AddressCase{"UpperCaseHttps", "HTTPS:x", "HTTPS:x"},
                    AddressCase{"FileWithAnchor", "file:///etc/passwd#top",
                                "file:///etc/passwd#top"},
                    AddressCase{"MixedCaseFileBeforeAPath", "FiLe:games/viking/about.html",
                                "FiLe:games/viking/about.html"}),
    testing::PrintToStringParamName());

// Near misses of the prefixes are paths; none of them exists here.
INSTANTIATE_TEST_SUITE_P(NearMissesArePaths, ResolveAddressTable,
                         testing::Values(AddressCase{"HttpWithoutColon", "http", "http:http"},
                                         AddressCase{"Httpx", "httpx://a", "http:httpx://a"},
                                         AddressCase{"HttpsWithoutColon", "https", "http:https"},
                                         AddressCase{"FileWithoutColon", "file", "http:file"},
                                         AddressCase{"LeadingSpace", " http://a", "http: http://a"},
                                         AddressCase{"Mailto", "mailto:pat@example.com",
                                                     "http:mailto:pat@example.com"}),
                         testing::PrintToStringParamName());

// The text is cut at the '#', joined to the folder and reduced segment by segment, then looked up.
// For "../../../../top" two of the ".." use up /opt/pocket and the other two stay at the root,
// leaving /top. ".." works on the text alone, so it also steps back from a file, as in
// about.html/.. . A found path gets its anchor back; a missing one returns the text as typed,
// anchor included, behind "http:".
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAddressTable,
    testing::Values(
        AddressCase{"RelativeFile", "games/viking/about.html",
                    "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"RelativeFileWithAnchor", "games/viking/about.html#controls",
                    "file:///opt/pocket/games/viking/about.html#controls"},
        AddressCase{"MissingFile", "games/missing/about.html", "http:games/missing/about.html"},
        AddressCase{"MissingFileWithAnchor", "games/missing/about.html#top",
                    "http:games/missing/about.html#top"},
        AddressCase{"DotAndDotDotSegments", "./games/../games/viking/./about.html",
                    "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"DotDotAfterAFile", "games/viking/about.html/..",
                    "file:///opt/pocket/games/viking"},
        AddressCase{"DotDotAtTheEnd", "games/viking/..", "file:///opt/pocket/games"},
        AddressCase{"DotDotPastTheRoot", "../../../../top", "file:///top"},
        AddressCase{"AbsoluteDotDotAtTheRoot", "/../top/.", "file:///top"},
        AddressCase{"RepeatedSlashes", "games//viking///about.html",
                    "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"TrailingSlash", "games/", "file:///opt/pocket/games"},
        AddressCase{"AbsoluteFile", "/srv/docs/readme.txt", "file:///srv/docs/readme.txt"},
        AddressCase{"AbsoluteFileWithAnchor", "/srv/docs/readme.txt#2",
                    "file:///srv/docs/readme.txt#2"},
        AddressCase{"Empty", "", "file:///opt/pocket"},
        AddressCase{"AnchorOnly", "#only", "file:///opt/pocket#only"}),
    testing::PrintToStringParamName());

// Backslashes count as separators for the lookup and in a file address, but the answer for a
// missing file keeps them as typed, since it is built from the original text and not from the
// reduced path.
INSTANTIATE_TEST_SUITE_P(
    Backslashes, ResolveAddressTable,
    testing::Values(
        AddressCase{"RelativeFile", "games\\viking\\about.html",
                    "file:///opt/pocket/games/viking/about.html"},
        AddressCase{"RelativeFileWithAnchor", "games\\viking\\about.html#a",
                    "file:///opt/pocket/games/viking/about.html#a"},
        AddressCase{"AbsoluteFile", "\\srv\\docs\\readme.txt", "file:///srv/docs/readme.txt"},
        AddressCase{"DotDotPastTheRoot", "..\\..\\top", "file:///top"},
        AddressCase{"MissingFile", "games\\gone\\about.html", "http:games\\gone\\about.html"}),
    testing::PrintToStringParamName());

// The first '#' starts the anchor, even inside what was meant as a folder name.
INSTANTIATE_TEST_SUITE_P(FirstHashStartsAnchor, ResolveAddressTable,
                         testing::Values(AddressCase{"PathBeforeTheHashExists", "C# notes/x.html",
                                                     "file:///opt/pocket/C# notes/x.html"},
                                         AddressCase{"PathBeforeTheHashMissing", "D# notes/x.html",
                                                     "http:D# notes/x.html"},
                                         AddressCase{"SecondHashIsPartOfTheAnchor", "games#a#b",
                                                     "file:///opt/pocket/games#a#b"}),
                         testing::PrintToStringParamName());

// A percent sign in a name becomes %25, and each byte of a non-ASCII character is escaped by
// itself, in upper-case hex. The characters ~ _ - . stay as they are. The anchor is not escaped:
// "#x y" keeps its space.
INSTANTIATE_TEST_SUITE_P(PercentEncoding, ResolveAddressTable,
                         testing::Values(AddressCase{
                             "SpacesPercentAndNonAscii", "My Games/100%/\xC3\xBC~_-.txt#x y",
                             "file:///opt/pocket/My%20Games/100%25/%C3%BC~_-.txt#x y"}),
                         testing::PrintToStringParamName());

// A Windows current folder: drive letters are roots, and the drive's colon
// survives in the address. Elsewhere "c:" is an ordinary name.
bool FakeDriveExists(const std::string& path) {
  // Drive and share roots keep their trailing slash here ("C:/", "//server/share/"), unlike
  // ordinary folders, because that is the form ".." at a root is looked up in. The literal is
  // split before "bersicht" since b and e are hex digits and would otherwise be read as part of
  // the \x9C escape.
  static const std::set<std::string> files = {
      "C:/Pocket Games/games/viking/about.html", "C:/x", "D:/Docs/read me.txt", "C:/",
      "C:/Spiele \xC3\x9C" "bersicht/100%/a b.html",
      "/opt/pocket/c:/x", "//server/share/Pocket Games/games/viking/about.html",
      "//server/share/", "//server/share/x", "//nas/b\xC3\xBCro/a b.html"};
  return files.count(path) != 0;
}

struct DriveCase {
  const char* name;
  const char* text;
  // Its form picks the rules: a drive letter or a leading double slash or backslash makes the
  // drive or share the root, while "/opt/pocket" makes "c:" a plain folder name. It may be written
  // with either kind of slash.
  const char* cwd;
  const char* expected;
};

void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.name; }

class ResolveOnDrives : public testing::TestWithParam<DriveCase> {};

TEST_P(ResolveOnDrives, Resolves) {
  const DriveCase& c = GetParam();
  EXPECT_EQ(ResolveAddress(c.text, c.cwd, FakeDriveExists), c.expected) << "text: " << c.text;
}

// From C:/Pocket Games, "../../../x" drops the folder once and then stays at C:/, giving C:/x. The
// address puts three slashes before the drive, whose colon stays bare; in the last case "c:" is a
// name under /opt/pocket, so its colon becomes %3A. Spaces and percent signs are escaped as on
// POSIX paths, but non-ASCII bytes in a drive path stay raw, unlike in the PercentEncoding case.
INSTANTIATE_TEST_SUITE_P(
    DriveLetters, ResolveOnDrives,
    testing::Values(
        DriveCase{"RelativeFileWithAnchor", "games/viking/about.html#keys", "C:/Pocket Games",
                  "file:///C:/Pocket%20Games/games/viking/about.html#keys"},
        DriveCase{"BackslashesInPathAndFolder", "games\\viking\\about.html", "C:\\Pocket Games",
                  "file:///C:/Pocket%20Games/games/viking/about.html"},
        DriveCase{"DotDotStopsAtTheDrive", "../../../x", "C:/Pocket Games", "file:///C:/x"},
        DriveCase{"OtherDrive", "D:\\Docs\\read me.txt", "C:/Pocket Games",
                  "file:///D:/Docs/read%20me.txt"},
        DriveCase{"DotDotAtTheDriveRoot", "..", "C:/", "file:///C:/"},
        DriveCase{"NonAsciiFolderAndPercent", "100%/a b.html#top",
                  "C:/Spiele \xC3\x9C" "bersicht",
                  "file:///C:/Spiele%20\xC3\x9C" "bersicht/100%25/a%20b.html#top"},
        DriveCase{"MissingFile", "games/absent.html", "C:/Pocket Games", "http:games/absent.html"},
        DriveCase{"DriveLetterOnPosixIsAName", "c:/x", "/opt/pocket", "file:///opt/pocket/c%3A/x"}),
    testing::PrintToStringParamName());

// A current folder on a network share: the share is the root, and the
// address keeps the server.
INSTANTIATE_TEST_SUITE_P(
    NetworkShares, ResolveOnDrives,
    testing::Values(
        DriveCase{"RelativeFileWithAnchor", "games/viking/about.html#keys",
                  "//server/share/Pocket Games",
                  "file://server/share/Pocket%20Games/games/viking/about.html#keys"},
        DriveCase{"BackslashesInPathAndFolder", "games\\viking\\about.html",
                  "\\\\server\\share\\Pocket Games",
                  "file://server/share/Pocket%20Games/games/viking/about.html"},
        DriveCase{"DotDotStopsAtTheShare", "../../../x", "//server/share/Pocket Games",
                  "file://server/share/x"},
        DriveCase{"DotDotAtTheShareRoot", "..", "//server/share", "file://server/share/"},
        DriveCase{"NonAsciiShareFolder", "a b.html", "//nas/b\xC3\xBCro",
                  "file://nas/b\xC3\xBCro/a%20b.html"},
        DriveCase{"DrivePathFromAShare", "C:\\x", "//server/share/Pocket Games", "file:///C:/x"},
        DriveCase{"MissingFile", "absent.html", "//server/share", "http:absent.html"}),
    testing::PrintToStringParamName());

TEST(ResolveAddress, UsesTheGivenCurrentDirectory) {
  // The given folder is reduced as well: /opt/pocket/menu/.. becomes /opt/pocket. The menu folder
  // is not in FakeFiles, so it need not exist.
  EXPECT_EQ(ResolveAddress("games/viking/about.html", "/opt/pocket/menu/..", FakeExists),
            "file:///opt/pocket/games/viking/about.html");
  // The two ".." climb from /srv/docs to the root, and the rest is followed down from there.
  EXPECT_EQ(ResolveAddress("../../opt/pocket/games", "/srv/docs", FakeExists),
            "file:///opt/pocket/games");
  // At the root the name is looked up directly under "/", where there is no games. Under kCwd it
  // would have been found, so a lookup that ignored the argument would fail here.
  EXPECT_EQ(ResolveAddress("games", "/", FakeExists), "http:games");
}

struct SplitCase {
  const char* name;
  const char* line;
  // A list, so that no words at all ({}) and one empty word ({""}) are different results; a blank
  // line gives the first, a pair of quotes the second.
  std::vector<std::string> words;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitCommandLineTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTable, Splits) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitCommandLine(c.line), c.words) << "line: " << c.line;
}

// Quotes are dropped and only switch off splitting at spaces and tabs; they do not end a word. So
// pre"mid dle"post is a single word, premid dlepost. An opening quote starts a word even if
// nothing follows it, which is why a lone quote at the end adds an empty one. An unclosed quote
// takes the rest of the line, with its double spaces kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTable,
    testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyBlanks", " \t  ", {}},
        SplitCase{"OneWord", "viking.exe", {"viking.exe"}},
        SplitCase{"OneQuotedWord", "\"viking.exe\"", {"viking.exe"}},
        SplitCase{"QuotedSpace", "\"Disco Comets.exe\"", {"Disco Comets.exe"}},
        SplitCase{"TwoWords", "a b", {"a", "b"}},
        SplitCase{"BlanksAroundAndBetween", "  a \t b\t", {"a", "b"}},
        SplitCase{"TabBetween", "a\tb", {"a", "b"}},
        SplitCase{"EmptyQuotes", "\"\"", {""}},
        SplitCase{"EmptyQuotesBetweenWords", "a \"\" b", {"a", "", "b"}},
        SplitCase{"QuotesInsideAWord", "pre\"mid dle\"post x", {"premid dlepost", "x"}},
        SplitCase{"AdjacentQuotedParts", "\"a\"\"b\"", {"ab"}},
        SplitCase{"QuotedTab", "\"tab\tinside\"", {"tab\tinside"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "x \"runs to  the end", {"x", "runs to  the end"}},
        SplitCase{"UnclosedQuoteAtTheEnd", "x \"", {"x", ""}}),
    testing::PrintToStringParamName());

struct EightBitCase {
  const char* name;
  std::string utf8;
  // A std::string and not a const char*, since a result may contain a zero byte, at which a plain
  // C string would end.
  std::string expected;
};

void PrintTo(const EightBitCase& c, std::ostream* out) { *out << c.name; }

class ToEightBitTable : public testing::TestWithParam<EightBitCase> {};

// The text is taken as UTF-16 and the high byte of each unit is dropped, so the conversion loses
// information: U+20AC becomes the single byte AC, and other characters ending in AC give the same
// byte.
TEST_P(ToEightBitTable, KeepsLowByteOfEachCodeUnit) {
  const EightBitCase& c = GetParam();
  EXPECT_EQ(ToEightBit(c.utf8), c.expected);
}

// The result has one byte for each UTF-16 unit, not for each character: a character beyond U+FFFF
// is a surrogate pair and gives two. The pair's expected text is built with its length, 4, because
// its second unit ends in 00 and the string would otherwise stop after "a" and 3D. Undecodable
// input becomes U+FFFD, whose low byte is FD; the sequence cut after two bytes yields one FD for
// each of them.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToEightBitTable,
    testing::Values(
        EightBitCase{"Empty", "", ""},
        EightBitCase{"Ascii", "\"viking.exe\"", "\"viking.exe\""},
        EightBitCase{"TwoByteSequence", "caf\xC3\xA9", "caf\xE9"},  // U+00E9
        EightBitCase{"ThreeByteSequence", "\xE2\x82\xAC", "\xAC"},  // U+20AC
        EightBitCase{"SurrogatePair", "a\xF0\x9F\x98\x80z",
                     std::string("a\x3D\x00z", 4)},  // D83D DE00
        EightBitCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", "\xFF\xFF"},  // U+10FFFF: DBFF DFFF
        EightBitCase{"InvalidByte", "\xFF", "\xFD"},  // U+FFFD
        EightBitCase{"TruncatedSequence", "x\xE2\x82", "x\xFD\xFD"}),
    testing::PrintToStringParamName());

}  // namespace
