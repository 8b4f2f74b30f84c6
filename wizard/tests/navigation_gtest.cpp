// Next, Back and the tabs: which page is active, what Next and Back allow, which pages count as
// complete, which tabs show and how their captions are painted.
#include <QImage>

#include <functional>

#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

// Fixture that adds a pixel probe of the tab bar to the window tests, so a case can check how each
// tab's caption is painted as well as which tabs show.
class Navigation : public WindowTest {
public:
    // The darkest grey of tab `page`'s caption as painted, and its background.
    struct Painted {
        // Starts at 255, the lightest grey, so each scanned pixel can only lower it; a tab with no
        // pixel darker than white keeps 255.
        int darkest = 255;
        QColor background;
    };
    // Grabs the whole tab bar as an image and scans every pixel inside tab `page`'s rectangle,
    // keeping the smallest qGray value. The background is read from a single pixel two in from the
    // rectangle's top-left corner.
    Painted painted(int page) {
        QTabBar* bar = pcTab()->tabBar();
        const QImage image = bar->grab().toImage();
        const QRect r = bar->tabRect(page);
        Painted p;
        p.background = image.pixelColor(r.left() + 2, r.top() + 2);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) p.darkest = std::min(p.darkest, qGray(image.pixel(x, y)));
        return p;
    }
};

// Each case starts from a freshly opened window, runs its steps, and then checks the active page,
// both buttons, the six page flags, the visible tabs and the painting of each visible tab.
TEST_F(Navigation, NextBackAndTabsFollowThePageFlags) {
    struct Case {
        const char* what;
        std::function<void(Navigation&)> steps;
        int active;
        bool dalej;
        bool wstecz;
        // One entry for each page, 0 to 5; 1 marks a page that counts as complete, in the form
        // pageFlags() returns.
        std::vector<int> flags;
        // Indices of the tabs that show, in order; only these tabs are probed for their painting.
        std::vector<int> visible;
    };
    const Case cases[] = {
        {"a loaded source opens Next", [](Navigation& t) { t.loadSource(); }, 0, true, false, {0, 0, 0, 0, 0, 0}, {0}},
        {"Next reaches page 1 and shows its tab",
         [](Navigation& t) {
             t.loadSource();
             t.next();
         },
         1, false, true, {1, 0, 0, 0, 0, 0}, {0, 1}},
        {"Back on page 1 goes to page 0",
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.back();
         },
         0, true, true, {1, 0, 0, 0, 0, 0}, {0, 1}},
        {"Back on page 0 only disables itself",
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.back();
             t.back();
         },
         0, true, false, {1, 0, 0, 0, 0, 0}, {0, 1}},
        {"an answered page opens Next", 
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.answerGeneral();
         },
         1, true, true, {1, 1, 0, 0, 0, 0}, {0, 1}},
        {"Next from page 4 to page 5 closes Next", [](Navigation& t) { t.walkToSummary(); }, 5, false, true,
         {1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4, 5}},
        {"the tab of a complete page 4 opens Next again",
         [](Navigation& t) {
             t.walkToSummary();
             t.clickTab(4);
         },
         4, true, true, {1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4, 5}},
        {"leaving an unanswered page by its tab clears its flag",
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.answerGeneral();
             t.next();
             t.answerSecurity();
             t.next();
             t.clickTab(1);
         },
         1, true, true, {1, 1, 1, 0, 0, 0}, {0, 1, 2, 3}},
        {"an answer that leaves page 1 incomplete hides the later tabs",
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.answerGeneral();
             t.next();
             t.clickTab(1);
             t.choose("rgTicker", 1);  // a ticker by name, none typed yet
         },
         1, false, true, {1, 0, 0, 0, 0, 0}, {0, 1}},
        {"Ctrl+Tab goes to the next visible page like a click on its tab",
         [](Navigation& t) {
             t.loadSource();
             t.next();
             t.back();
             // Ctrl+Tab is sent to the tab widget from page 0, so the expected page 1 is the next
             // visible tab, and Next stays closed because page 1 is still unanswered.
             QTest::keyClick(t.pcTab(), Qt::Key_Tab, Qt::ControlModifier);
         },
         1, false, true, {1, 0, 0, 0, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own window, and the reset at the end of the loop destroys it, so no
        // flag, answer or visible tab carries over into the next case.
        open();
        c.steps(*this);
        EXPECT_EQ(activePage(), c.active);
        EXPECT_EQ(button("btDalej")->isEnabled(), c.dalej);
        EXPECT_EQ(button("btWstecz")->isEnabled(), c.wstecz);
        EXPECT_EQ(pageFlags(), c.flags);
        EXPECT_EQ(visibleTabs(), c.visible);
        // captions black on complete pages, grey otherwise; the active tab lighter
        for (int page : c.visible) {
            SCOPED_TRACE(page);
            const Painted p = painted(page);
            // The page's flag picks the caption's expected grey: a complete page needs a pixel
            // darker than 0x40, near black, while an incomplete one must have its darkest pixel
            // between 0x70 and 0x90. For example, a darkest grey of 0x80 passes only when the flag
            // is 0.
            if (c.flags[page] != 0)
                EXPECT_LT(p.darkest, 0x40);
            else
                EXPECT_TRUE(p.darkest >= 0x70 && p.darkest <= 0x90) << p.darkest;
            // The background must match the palette exactly: the Light role for the active tab and
            // the Button role for every other visible tab.
            EXPECT_EQ(p.background, pcTab()->palette().color(page == c.active ? QPalette::Light : QPalette::Button));
        }
        window.reset();
    }
}

}  // namespace
}  // namespace zelvo::wizard::test
