// The pure rules under the view: which files page addresses name, what the content filter lets load, the
// types files are served with, the wide-string conversions and the frame copy.
#include "BaseDirectory.h"
#include "ContentFilter.h"
#include "FrameCopy.h"
#include "PageFiles.h"
#include "WideString.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

using namespace WebUi;

namespace {

// Folders come out with forward slashes and one at the end, whatever the input had. In the second
// case "./" disappears and "x/.." cancels out, leaving /srv/tarnvale/media/.
TEST(BaseDirectoryTest, NormalisesSeparatorsAndDots) {
    EXPECT_EQ("/srv/tarnvale/media/html_gui/", BaseDirectory(L"/srv/tarnvale\\media\\html_gui\\").folder());
    EXPECT_EQ("/srv/tarnvale/media/", BaseDirectory(L"/srv/tarnvale/./x/../media").folder());
    EXPECT_EQ("/srv/tarnvale/media/html_gui/modal_tree.html", BaseDirectory(L"/srv/tarnvale/media/html_gui").resolve(L"modal_tree.html"));
    // Resolving joins and normalises but does not confine: three ".." climb the three folders up
    // to the root, and etc/passwd follows from there. An empty folder name is refused with an
    // exception.
    EXPECT_EQ("/etc/passwd", BaseDirectory(L"/srv/tarnvale/media").resolve(L"../../../etc/passwd"));
    EXPECT_THROW(BaseDirectory(L""), std::invalid_argument);
}

TEST(BaseDirectoryTest, PageAddressesNameFilesOfTheFolder) {
    const BaseDirectory base(L"/srv/tarnvale/media/html_gui/");
    EXPECT_EQ("tarn-webui://base/modal_tree.html", base.uriOf("/srv/tarnvale/media/html_gui/modal_tree.html"));
    // The space becomes %20 and the two UTF-8 bytes of the accented letter become %C3%A9, while
    // the slash between folders stays a slash.
    EXPECT_EQ("tarn-webui://base/sub/a%20b%C3%A9.css", base.uriOf("/srv/tarnvale/media/html_gui/sub/a b\xc3\xa9.css"));
    const struct {
        const char* uri;
        const char* path; // nullptr: not a page address
    } cases[] = {
        {"tarn-webui://base/modal_tree.html", "/srv/tarnvale/media/html_gui/modal_tree.html"},
        {"tarn-webui://base/css/menu.css?v=1#top", "/srv/tarnvale/media/html_gui/css/menu.css"},
        {"tarn-webui://base/a%20b%C3%A9.css", "/srv/tarnvale/media/html_gui/a b\xc3\xa9.css"},
        // Decoded once and left for the real-path check, which resolves what the escapes hide.
        {"tarn-webui://base/..%2F..%2Fsecret.html", "/srv/tarnvale/media/html_gui/../../secret.html"},
        {"tarn-webui://base/%2E%2e%2fsecret.html", "/srv/tarnvale/media/html_gui/../secret.html"},
        {"tarn-webui://base/%252e%252e%252fsecret.html", "/srv/tarnvale/media/html_gui/%2e%2e%2fsecret.html"},
        {"tarn-webui://other/page.html", nullptr},
        {"tarn-webui:page.html", nullptr},
        {"file:///srv/tarnvale/media/html_gui/modal_tree.html", nullptr},
        {"http://base/modal_tree.html", nullptr},
        {"data:text/html,hello", nullptr},
        {"about:blank", nullptr},
        {"", nullptr},
        {"tarn-webui://base/%zz", nullptr},
        {"tarn-webui://base/a%00b", nullptr},
    };
    // Query and fragment are cut off before the path is formed, so menu.css?v=1#top names
    // menu.css. Bad escapes such as %zz, and %00, which would put a null byte into the path, give
    // no path at all.
    for (const auto& c : cases) {
        const std::optional<std::string> path = base.requestedPath(c.uri);
        EXPECT_EQ(c.path != nullptr, path.has_value()) << c.uri;
        // A failed expectation does not end the loop, so both sides are tested before either is
        // used.
        if (c.path && path) {
            EXPECT_EQ(c.path, *path) << c.uri;
        }
    }
}

// A default-constructed BaseDirectory answers no to both questions, even for an address of the
// right scheme.
TEST(BaseDirectoryTest, AnUnsetFolderHasNoFiles) {
    EXPECT_FALSE(BaseDirectory().requestedPath("tarn-webui://base/anything.html"));
    EXPECT_FALSE(BaseDirectory().contains("/anything.html"));
}

// What WebKit does with the rules, for the two actions they use: every rule whose url-filter
// matches the address, in order, blocks it or lifts the blocks before it.
bool blocks(const std::string& rules, const std::string& address) {
    // Capture 1 is the filter, 2 the optional case flag and 3 the action type. A rule written in
    // another shape or key order would not be found by this expression.
    static const std::regex rule(
        R"re(\{"trigger":\{"url-filter":"((?:[^"\\]|\\.)*)"(,"url-filter-is-case-sensitive":true)?\},"action":\{"type":"([a-z-]+)"\}\})re");
    // An address that no rule matches stays unblocked, so a list without rules would let
    // everything through.
    bool blocked = false;
    for (auto match = std::sregex_iterator(rules.begin(), rules.end(), rule); match != std::sregex_iterator(); ++match) {
        // JSON's escapes of the filter: only backslashes occur in these rules.
        const std::string filter = std::regex_replace((*match)[1].str(), std::regex(R"(\\\\)"), "\\");
        const auto flags = (*match)[2].matched ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase;
        // The search finds the filter anywhere in the address unless the filter anchors itself.
        // The last matching rule decides, since each match overwrites the result.
        if (std::regex_search(address, std::regex(filter, flags)))
            blocked = (*match)[3].str() == "block";
    }
    return blocked;
}

TEST(ContentFilterTest, OnlyAddressesOfThePageSchemeLoad) {
    // The folder's space, parentheses and dot are characters that an address escapes or a regular
    // expression treats specially.
    const std::string rules = contentRulesFor(BaseDirectory(L"/opt/tarn (1)/media.x/"));
    struct Case {
        const char* address;
        bool blocked;
    };
    // The page scheme inside another address must not open it, which needs an anchored filter;
    // "basement" needs the filter to go on past "base"; the upper-case address needs the
    // case-sensitive flag.
    const Case cases[] = {
        {"tarn-webui://base/modal_tree.html", false},
        {"tarn-webui://base/sub/menu.css?v=1", false},
        {"http://example.org/tarn-webui://base/modal_tree.html", true},
        {"file:///opt/tarn%20(1)/media.x/tarn-webui://base/", true},
        {"data:text/html,tarn-webui://base/", true},
        {"TARN-WEBUI://base/modal_tree.html", true},
        {"tarn-webui://basement/modal_tree.html", true},
        {"tarn-webui://other/modal_tree.html", true},
        {"file:///opt/tarn%20(1)/media.x/modal_tree.html", true},
        {"ws://127.0.0.1:9/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.blocked, blocks(rules, c.address)) << c.address << "\n" << rules;
    EXPECT_TRUE(blocks(contentRulesFor(BaseDirectory()), "tarn-webui://base/modal_tree.html"))
        << "without a folder nothing loads";
}

// The extension is compared without regard to case, as MENU.CSS shows. "/a/js" has no dot and so
// no extension, and an unknown one such as .tar gets the same general type.
TEST(PageFilesTest, TypesComeFromTheExtension) {
    EXPECT_STREQ("text/html", mimeTypeOf("/a/modal_tree.html"));
    EXPECT_STREQ("text/css", mimeTypeOf("/a/MENU.CSS"));
    EXPECT_STREQ("text/javascript", mimeTypeOf("/a/menu.js"));
    EXPECT_STREQ("image/png", mimeTypeOf("/a/b.png"));
    EXPECT_STREQ("application/octet-stream", mimeTypeOf("/a/js"));
    EXPECT_STREQ("application/octet-stream", mimeTypeOf("/a/archive.tar"));
}

// The text has characters of one, two, three and four UTF-8 bytes, so each sequence length is
// converted in both directions. A null pointer reads as an empty string.
TEST(WideStringTest, RoundTripsUtf8) {
    const std::wstring text = L"Hub \u00e9l\u00e9vateur \u4e2d \U0001F600";
    EXPECT_EQ(text, fromUtf8(toUtf8(text)));
    EXPECT_EQ("Hub \xc3\xa9l\xc3\xa9vateur \xe4\xb8\xad \xf0\x9f\x98\x80", toUtf8(text));
    EXPECT_EQ(std::wstring(), fromUtf8(static_cast<const char*>(nullptr)));
}

TEST(WideStringTest, ReplacesBrokenSequences) {
    // The literal is split after \xff because a hex escape takes all hex digits that follow, and
    // "b" is one.
    EXPECT_EQ(L"a\uFFFDb", fromUtf8(std::string("a\xff" "b")));
    // The three-byte sequence breaks off after two bytes. Just the first character is compared, so
    // the number of replacements is left open.
    EXPECT_EQ(L"\uFFFD", fromUtf8(std::string("\xe4\xb8")).substr(0, 1));
    // These two bytes are an overlong spelling of "/". Each becomes a replacement character, so no
    // slash comes out of it.
    EXPECT_EQ(L"\uFFFD\uFFFD", fromUtf8(std::string("\xc0\xaf")));
}

TEST(FrameCopyTest, CopiesRowsWithEitherStride) {
    const std::vector<unsigned char> source = {1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 9, 9};
    std::vector<unsigned char> same(12, 0);
    // With equal strides the padding between the rows may be copied along, here 9, 9, but writing
    // stops after 6 + 4 = 10 bytes, so the last two stay 0.
    copyRows(source.data(), 6, same.data(), 6, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 0, 0}), same) << "nothing past the last row";

    std::vector<unsigned char> wider(16, 0);
    // The second row is read at byte 6 and written at byte 8; the target's padding is left alone.
    copyRows(source.data(), 6, wider.data(), 8, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0}), wider);

    std::vector<unsigned char> cleared(16, 7);
    // Filled with 7 beforehand, so it shows that 4 bytes of each 8-byte row are cleared and the
    // padding is not.
    clearRows(cleared.data(), 8, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 0, 7, 7, 7, 7, 0, 0, 0, 0, 7, 7, 7, 7}), cleared);
}

} // namespace
