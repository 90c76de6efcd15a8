// The pure rules under the view: which URIs lie inside the base directory, the content filter's
// text, the wide-string conversions and the frame copy.
#include "BaseDirectory.h"
#include "ContentFilter.h"
#include "FrameCopy.h"
#include "WideString.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WebUi;

namespace {

TEST(BaseDirectoryTest, NormalisesSeparatorsAndDots) {
    EXPECT_EQ("/work/media/html_gui/", BaseDirectory(L"/work\\media\\html_gui\\").folder());
    EXPECT_EQ("/work/media/", BaseDirectory(L"/work/./x/../media").folder());
    EXPECT_EQ("/work/media/html_gui/modal_tree.html", BaseDirectory(L"/work/media/html_gui").resolve(L"modal_tree.html"));
    EXPECT_EQ("/etc/passwd", BaseDirectory(L"/work/media").resolve(L"../../etc/passwd"));
    EXPECT_THROW(BaseDirectory(L""), std::invalid_argument);
}

TEST(BaseDirectoryTest, AllowsOnlyFileUrisInsideTheFolder) {
    const BaseDirectory base(L"/work/media/html_gui/");
    const struct {
        const char* uri;
        bool allowed;
    } cases[] = {
        {"file:///work/media/html_gui/modal_tree.html", true},
        {"file:///work/media/html_gui/css/menu.css?v=1#top", true},
        {"file://localhost/work/media/html_gui/page.html", true},
        {"file:///work/media/html_gui/sub/../page.html", true},
        {"file:///work/media/html_gui/../secret.html", false},
        {"file:///work/media/html_gui%2F..%2Fsecret.html", false},
        {"file:///work/media/html_gui", false},
        {"file:///work/media/html_gui_other/page.html", false},
        {"file:///WORK/media/html_gui/page.html", false},
        {"file://example.com/work/media/html_gui/page.html", false},
        {"http://127.0.0.1/work/media/html_gui/page.html", false},
        {"https://example.com/", false},
        {"data:text/html,hello", false},
        {"about:blank", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"file:///work/media/html_gui/%zz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, base.allowsUri(c.uri)) << c.uri;
}

TEST(BaseDirectoryTest, AnUnsetFolderAllowsNothing) {
    EXPECT_FALSE(BaseDirectory().allowsUri("file:///anything.html"));
    EXPECT_FALSE(BaseDirectory().contains("/anything.html"));
}

TEST(ContentFilterTest, RulesBlockAllAndExemptTheFolderLiterally) {
    const std::string rules = contentRulesFor(BaseDirectory(L"/opt/tarn (1)/media.x/"));
    EXPECT_EQ(0u, rules.find(R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}},)"));
    EXPECT_NE(std::string::npos, rules.find(R"("url-filter":"^file:///opt/tarn%20\\(1\\)/media\\.x/")"));
    EXPECT_NE(std::string::npos, rules.find(R"("url-filter-is-case-sensitive":true)"));
    EXPECT_NE(std::string::npos, rules.find(R"("type":"ignore-previous-rules")"));
    EXPECT_EQ(R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}}])", contentRulesFor(BaseDirectory()));
}

TEST(WideStringTest, RoundTripsUtf8) {
    const std::wstring text = L"Hub \u00e9l\u00e9vateur \u4e2d \U0001F600";
    EXPECT_EQ(text, fromUtf8(toUtf8(text)));
    EXPECT_EQ("Hub \xc3\xa9l\xc3\xa9vateur \xe4\xb8\xad \xf0\x9f\x98\x80", toUtf8(text));
    EXPECT_EQ(std::wstring(), fromUtf8(static_cast<const char*>(nullptr)));
}

TEST(WideStringTest, ReplacesBrokenSequences) {
    EXPECT_EQ(L"a\uFFFDb", fromUtf8(std::string("a\xff" "b")));
    EXPECT_EQ(L"\uFFFD", fromUtf8(std::string("\xe4\xb8")).substr(0, 1));
    EXPECT_EQ(L"\uFFFD\uFFFD", fromUtf8(std::string("\xc0\xaf")));
}

TEST(FrameCopyTest, CopiesRowsWithEitherStride) {
    const std::vector<unsigned char> source = {1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 9, 9};
    std::vector<unsigned char> same(12, 0);
    copyRows(source.data(), 6, same.data(), 6, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 0, 0}), same) << "nothing past the last row";

    std::vector<unsigned char> wider(16, 0);
    copyRows(source.data(), 6, wider.data(), 8, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0}), wider);

    std::vector<unsigned char> cleared(16, 7);
    clearRows(cleared.data(), 8, 4, 2);
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 0, 7, 7, 7, 7, 0, 0, 0, 0, 7, 7, 7, 7}), cleared);
}

} // namespace
