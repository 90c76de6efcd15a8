// The scene menu page, loaded and fed the way the viewer does: what it builds from a scene, the
// calls its controls send to the viewer, scene text that stays text, and a page that keeps working
// without the viewer's object. Elements are found by asking the page, never by pixel positions.
#include "FramePicture.h"
#include "PageLayout.h"
#include "WebViewHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

using namespace WebUiTest;

namespace {

// open() registers these names on the Client object. A test that expects a new kind of call needs
// its name added here.
const std::vector<std::wstring> clientCallbacks = {
    L"selectNode", L"toggleNodeVisible", L"playAnimation", L"pauseAnimation",
    L"toggleView", L"nextCamera",        L"reload",        L"screenshot",
    L"frameNode",  L"toggleUpAxis",
};

// A few nested nodes, two animations, one camera; every count differs from the others.
const std::string smallScene = R"({
  file: "chess.scene",
  counts: {nodes: 6, entities: 4, lights: 3, cameras: 1, animations: 2},
  nodes: [
    {name: "Board", children: [
      {name: "White", children: [{name: "King"}, {name: "Pawn.001"}]},
      {name: "Black", children: [{name: "Queen"}]}]},
    {name: "Sun"}],
  animations: [{name: "anim", length: 2.5}, {name: "walk", length: 10}],
  cameras: ["TopCamera"]
})";

// The view aids as the viewer lists them.
const std::string viewerAids = R"js([
  {name: "wireframe", label: "Wire", title: "Wireframe: draw edges only (W)"},
  {name: "boxes", label: "Boxes", title: "Show bounding boxes (B)"},
  {name: "grid", label: "Grid", title: "Show the ground grid (G)"},
  {name: "axes", label: "Axes", title: "Show the axes (A)"},
  {name: "ortho", label: "Ortho", title: "Orthographic projection (keypad 5)"}
])js";

// Selector text for an attribute value the tests choose (no quotes or backslashes in it).
std::string attribute(const std::string& name, const std::string& value) {
    // attribute("data-node", "King") gives [data-node="King"]. Names with a dot, such as Pawn.001,
    // need no escaping in this form, as they would in a class or id selector.
    return "[" + name + "=\"" + value + "\"]";
}

// Holds one core and one view at a time. A test calls open() or openWithScene() before any other
// helper, and one that opens several pages destroys the view and clears the pointer in between.
// The listener is kept over all of them.
class ScenePageTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pointer is null when a test has already destroyed its last view or when open()
        // failed before making one.
        if (view)
            view->destroy();
        core.reset();
    }

    // The viewer's order: load, then the object and its callbacks.
    void open(bool withClient = true, int width = 1024, int height = 768) {
        // Replaces the core of an earlier open(), so the view of that core has to be destroyed by
        // then.
        core = makeCore();
        core->setBaseDirectory(wide(TARN_MENU_DIR));
        view = core->createWebView(width, height, true, true, 90);
        view->setListener(&listener);
        // The listener goes on counting from one page to the next. Comparing with the count before
        // this load keeps an earlier page's load from ending the wait at once.
        const int loadsBefore = listener.finishedLoads;
        view->loadFile(L"scene_menu.html", L"");
        if (withClient) {
            view->createObject(L"Client");
            for (const std::wstring& callback : clientCallbacks)
                view->setObjectCallback(L"Client", callback);
        }
        if (!waitUntil(*core, [&] { return listener.finishedLoads > loadsBefore; }))
            throw std::runtime_error("scene_menu.html did not load");
        // The new page starts its own clicksSeen, so the count on this side has to start again
        // with it.
        clicksSent = 0;
        // Counted last, once the page's own handlers have run.
        run("window.addEventListener('click', () => { window.clicksSeen = (window.clicksSeen || 0) + 1; })");
    }

    void openWithScene(const std::string& scene = smallScene, bool withClient = true) {
        open(withClient);
        // The scene and the aids are pasted in as JavaScript source, not as JSON, which is why
        // their keys need no quotes and lists may end in a comma.
        run("setScene(" + scene + "); setViewAids(" + viewerAids + ")");
    }

    // Does not wait for the script to run. A following ask() or box() is evaluated after it, so
    // tests need no wait between the two.
    void run(const std::string& script) { view->executeJavascript(wide(script)); }
    // The answer is the value's text, so tests compare with L"true" or L"0" and not with a bool or
    // a number.
    std::wstring ask(const std::string& expression) { return evaluateInPage(*core, *view, &listener, expression); }
    ElementBox box(const std::string& selector) { return measureElement(*core, *view, &listener, selector); }

    // False means that the element exists but has no area; a selector matching nothing throws
    // instead. An element scrolled out of sight still has its box and counts as shown.
    bool shown(const std::string& selector) {
        const ElementBox found = box(selector);
        return found.width > 0 && found.height > 0;
    }

    void click(const std::string& selector) {
        // Measured right before each click, since an earlier click or script may have moved the
        // element.
        const ElementBox target = box(selector);
        if (target.width <= 0 || target.height <= 0)
            throw std::runtime_error(selector + " is not shown, so it cannot be clicked");
        // The move comes first because the button events carry no position of their own.
        view->injectMouseMove(target.centreX(), target.centreY());
        view->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
        view->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
        ++clicksSent;
    }

    // Clicks, then waits for the page to have sent one more call, which it returns.
    Call clickAndTakeCall(const std::string& selector) {
        // Taken before the click, so calls recorded earlier do not satisfy the wait. When a click
        // leads to several calls, the latest one is returned.
        const size_t before = listener.calls.size();
        click(selector);
        if (!waitUntil(*core, [&] { return listener.calls.size() > before; }))
            throw std::runtime_error("clicking " + selector + " sent nothing to the viewer");
        return listener.calls.back();
    }

    // Clicks, then waits for the page to have handled the click: input reaches the page on another
    // path than the scripts that ask it.
    void clickAndSettle(const std::string& selector) {
        click(selector);
        // Clicks sent by clickAndTakeCall count as well, because the page counts them too: one of
        // those followed by this one makes the expected text "2". Until the page has seen a click,
        // the expression gives "undefined".
        const std::wstring expected = std::to_wstring(clicksSent);
        if (!waitUntil(*core, [&] { return ask("window.clicksSeen") == expected; }))
            throw std::runtime_error("the page did not handle the click on " + selector);
    }

    // Declared before the core, so it is destroyed after it and outlives whatever may still call
    // it.
    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
    int clicksSent = 0;
};

// Checks both halves of a selection: the call sent with the node's name, and the page marking the
// node without an answer from the viewer.
TEST_F(ScenePageTest, ClickingANodeSelectsIt) {
    openWithScene();
    for (const std::string name : {"Pawn.001", "Queen", "Sun"}) {
        const Call call = clickAndTakeCall(attribute("data-node", name) + " .node-name");
        EXPECT_EQ(L"Client", call.object);
        EXPECT_EQ(L"selectNode", call.callback);
        EXPECT_EQ(std::vector<std::wstring>{wide(name)}, call.args);
        EXPECT_EQ(wide(name), ask("document.querySelector('.node.selected').dataset.node"));
    }
}

TEST_F(ScenePageTest, ASecondClickOnTheSameNodeAtOnceFramesIt) {
    openWithScene();
    const std::string queen = attribute("data-node", "Queen") + " .node-name";
    EXPECT_EQ(L"selectNode", clickAndTakeCall(queen).callback);
    // The second click may send selectNode again before frameNode, and this returns as soon as one
    // more call is there. So the next line waits until the latest call is frameNode.
    clickAndTakeCall(queen);
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.back().callback == L"frameNode"; }))
        << "the double click did not frame the node";
    EXPECT_EQ(std::vector<std::wstring>{L"Queen"}, listener.calls.back().args);
    // A third click starts a new pair; another node's click never pairs with this one's.
    const size_t before = listener.calls.size();
    // Click three pairs with neither click two nor the following one on Sun, so no frameNode may
    // appear in the calls made from here on.
    clickAndTakeCall(queen);
    clickAndTakeCall(attribute("data-node", "Sun") + " .node-name");
    // Goes through all new calls rather than the two returned ones, so an extra call between them
    // is seen as well.
    for (size_t i = before; i < listener.calls.size(); ++i)
        EXPECT_EQ(L"selectNode", listener.calls[i].callback);
}

// Takes the label through its states in one page: Y before any report, "(chosen)" when the axis
// did not come from the file, the plain axis when it did, and Y again for a word that names no
// axis.
TEST_F(ScenePageTest, TheUpAxisShowsWhichTheViewStandsOn) {
    openWithScene();
    EXPECT_EQ(L"Y up", ask("document.getElementById('up-axis').textContent"));
    run("setUpAxis({up: 'z', fromFile: false})");
    EXPECT_EQ(L"Z up (chosen)", ask("document.getElementById('up-axis').textContent"));
    EXPECT_EQ(L"true", ask("document.getElementById('up-axis').getAttribute('aria-pressed')"));
    run("setUpAxis({up: 'z', fromFile: true})");
    EXPECT_EQ(L"Z up", ask("document.getElementById('up-axis').textContent"));
    run("setUpAxis({up: 'sideways'})");
    EXPECT_EQ(L"Y up", ask("document.getElementById('up-axis').textContent"));
}

TEST_F(ScenePageTest, ABranchFoldsAndUnfolds) {
    openWithScene();
    const std::string child = attribute("data-node", "King");
    // If the child were not shown to begin with, finding it not shown after the fold would prove
    // nothing.
    ASSERT_TRUE(shown(child));
    // The triangle only folds; the name folds and selects.
    clickAndSettle(attribute("data-node", "White") + " .twisty");
    EXPECT_FALSE(shown(child));
    EXPECT_TRUE(shown(attribute("data-node", "Queen"))) << "a sibling branch stays open";
    clickAndSettle(attribute("data-node", "White") + " .twisty");
    EXPECT_TRUE(shown(child));
    // The folds were done with clickAndSettle because they send no call to wait for; this confirms
    // that they sent none.
    EXPECT_TRUE(listener.calls.empty());

    // The name only selects.
    const Call call = clickAndTakeCall(attribute("data-node", "Board") + " .node-name");
    EXPECT_EQ(std::vector<std::wstring>{L"Board"}, call.args);
    EXPECT_TRUE(shown(child)) << "picking a group by its name folded it";
    // Folds two levels above King: White is hidden along with its children, while Sun, outside
    // Board, stays.
    clickAndSettle(attribute("data-node", "Board") + " .twisty");
    EXPECT_FALSE(shown(child));
    EXPECT_FALSE(shown(attribute("data-node", "White"))) << "the whole branch folds";
    EXPECT_TRUE(shown(attribute("data-node", "Sun")));
}

// The viewer sends the whole list of hidden nodes each time. The page has to keep it apart from
// the tree, since a new scene rebuilds the tree and the marks must come back.
TEST_F(ScenePageTest, HiddenNodesAreMarkedInTheTree) {
    openWithScene();
    run("setHiddenNodes(['White', 'Sun'])");
    // querySelectorAll returns elements in document order, so the expected text follows the tree
    // and not the order of the names in the call.
    const std::string marked = "Array.from(document.querySelectorAll('.node.hidden-node'), r => r.dataset.node).join(',')";
    EXPECT_EQ(L"White,Sun", ask(marked));
    // King is not in the list itself; it counts as hidden through its ancestor White.
    EXPECT_EQ(L"true", ask("document.querySelector('[data-node=\"King\"]').closest('.hidden-branch') !== null"))
        << "what is below a hidden node is not shown as hidden with it";
    run("setScene(" + smallScene + ")");
    EXPECT_EQ(L"White,Sun", ask(marked)) << "a new tree lost the marks";
    run("setHiddenNodes([])");
    EXPECT_EQ(L"", ask(marked));
}

TEST_F(ScenePageTest, TheWholeFileNameShows) {
    openWithScene("{file: 'a_rather_long_name_of_a_test_scene_exported_twice.scene', nodes: []}");
    // When text is cut by its box, the content is wider than the visible part, so scrollWidth
    // would exceed clientWidth.
    const std::wstring fits = ask("(h => h.scrollWidth <= h.clientWidth)(document.getElementById('scene-file'))");
    EXPECT_EQ(L"true", fits) << "the file name is cut";
    EXPECT_EQ(L"a_rather_long_name_of_a_test_scene_exported_twice.scene",
              ask("document.getElementById('scene-file').textContent"));
}

TEST_F(ScenePageTest, PathsBreakAtTheirSeparatorsOnly) {
    openWithScene();
    run("setWarnings([{text: 'Missing /very/long/folder/name.mesh', place: 'a.scene:1:2 (scene/nodes/node)'}])");
    EXPECT_EQ(L"a.scene:1:2 (scene/nodes/node)", ask("document.querySelector('.warning-place').textContent"));
    // Each break opportunity follows a separator.
    EXPECT_EQ(L"true", ask("Array.from(document.querySelectorAll('.warning wbr'))"
                           ".every(b => /[\\/._:]$/.test(b.previousSibling.textContent))"));
    // The message has four slashes and a dot, and the place has a dot, two colons and two slashes:
    // five breaks each, ten together.
    EXPECT_EQ(L"10", ask("document.querySelectorAll('.warning wbr').length"));
    EXPECT_EQ(L"break-word", ask("getComputedStyle(document.querySelector('.warning-place')).overflowWrap"))
        << "a name may still break anywhere";
}

// Both directions send the animation's name and the direction; pause sends the name alone. Two
// animations are used, so a button that always named the first would be noticed.
TEST_F(ScenePageTest, AnimationButtonsCallTheViewer) {
    struct Case {
        const char* animation;
        const char* action;
        const wchar_t* callback;
        std::vector<std::wstring> args;
    };
    const Case cases[] = {
        {"anim", "backward", L"playAnimation", {L"anim", L"backward"}},
        {"anim", "forward", L"playAnimation", {L"anim", L"forward"}},
        {"anim", "pause", L"pauseAnimation", {L"anim"}},
        {"walk", "forward", L"playAnimation", {L"walk", L"forward"}},
        {"walk", "pause", L"pauseAnimation", {L"walk"}},
    };
    openWithScene();
    for (const Case& c : cases) {
        // The two selectors are joined without a space, so one element has to carry both
        // attributes.
        const Call call = clickAndTakeCall(attribute("data-animation", c.animation) + attribute("data-action", c.action));
        EXPECT_EQ(c.callback, call.callback) << c.animation << " " << c.action;
        EXPECT_EQ(c.args, call.args) << c.animation << " " << c.action;
    }
}

// Runs the status words one after another on the same animation, each replacing the text of the
// one before, and checks each time that the other animation is untouched.
TEST_F(ScenePageTest, TheViewerSetsEachAnimationsStatus) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"playing-forward", L"Playing \u25B6"}, {"playing-backward", L"Playing \u25C0"},
        {"paused", L"Paused"},                  {"ended-forward", L"At end"},
        {"ended-backward", L"At start"},        {"ready", L"Ready"},
    };
    openWithScene();
    const std::string walkStatus = "document.querySelector('[data-animation-status=\"walk\"]').textContent";
    for (const auto& [status, text] : cases) {
        run(std::string("setAnimation({name: 'anim', status: '") + status + "'})");
        EXPECT_EQ(text, ask("document.querySelector('[data-animation-status=\"anim\"]').textContent")) << status;
        EXPECT_EQ(L"Ready", ask(walkStatus)) << "the other animation keeps its status";
    }
    // Set to paused first: if the unknown word reset the status instead of being ignored, the text
    // would be "Ready", the one an animation starts with.
    run("setAnimation({name: 'walk', status: 'paused'}); setAnimation({name: 'walk', status: 'sideways'})");
    EXPECT_EQ(L"Paused", ask(walkStatus)) << "an unknown status word changes nothing";
}

TEST_F(ScenePageTest, ControlsExistOnlyForWhatTheSceneHas) {
    struct Case {
        const char* scene;
        bool animations;
        bool camera;
    };
    // A list that is left out and one that is empty are both covered and must have the same
    // effect.
    const Case cases[] = {
        {"{file: 'a.scene', nodes: [{name: 'n'}], animations: [{name: 'a', length: 1}], cameras: ['c']}", true, true},
        {"{file: 'a.scene', nodes: [{name: 'n'}], cameras: ['c']}", false, true},
        {"{file: 'a.scene', nodes: [{name: 'n'}], animations: [{name: 'a', length: 1}], cameras: []}", true, false},
        {"{file: 'a.scene', nodes: [{name: 'n'}]}", false, false},
    };
    for (const Case& c : cases) {
        openWithScene(c.scene);
        EXPECT_EQ(c.animations, shown("#animations-section")) << c.scene;
        // One animation has three buttons: backward, pause and forward. The count covers the whole
        // document, so none may be left elsewhere when the scene has no animations.
        EXPECT_EQ(c.animations ? L"3" : L"0", ask("document.querySelectorAll('[data-animation][data-action]').length"))
            << c.scene;
        EXPECT_EQ(c.camera, shown("#next-camera")) << c.scene;
        // The next openWithScene() replaces the core, so this view has to go first. The cleared
        // pointer keeps TearDown from destroying it a second time.
        view->destroy();
        view = nullptr;
    }
}

// All buttons are clicked in one page, one after another. The arguments are compared too, so a
// plain button has to send an empty list and an aid's button its own name and nothing else.
TEST_F(ScenePageTest, ViewerButtonsCallTheViewer) {
    struct Case {
        std::string selector;
        const wchar_t* callback;
        std::vector<std::wstring> args;
    };
    const std::vector<Case> cases = {
        {"#reload", L"reload", {}},
        {"#screenshot", L"screenshot", {}},
        {"#next-camera", L"nextCamera", {}},
        {"#up-axis", L"toggleUpAxis", {}},
        {attribute("data-view", "wireframe"), L"toggleView", {L"wireframe"}},
        {attribute("data-view", "boxes"), L"toggleView", {L"boxes"}},
        {attribute("data-view", "grid"), L"toggleView", {L"grid"}},
        {attribute("data-view", "axes"), L"toggleView", {L"axes"}},
        {attribute("data-view", "ortho"), L"toggleView", {L"ortho"}},
    };
    openWithScene();
    for (const Case& c : cases) {
        const Call call = clickAndTakeCall(c.selector);
        EXPECT_EQ(c.callback, call.callback) << c.selector;
        EXPECT_EQ(c.args, call.args) << c.selector;
    }
}

TEST_F(ScenePageTest, ViewFlagsShowAsPressedButtons) {
    openWithScene();
    const std::string pressed =
        "Array.from(document.querySelectorAll('[aria-pressed=\"true\"]'), b => b.dataset.view).join(' ')";
    EXPECT_EQ(L"", ask(pressed));
    // wireframe is given as false and shadows has no button in this list, so of the four flags two
    // show as pressed.
    run("setViewFlags({grid: true, ortho: true, wireframe: false, shadows: true})");
    EXPECT_EQ(L"grid ortho", ask(pressed));
    run("setViewFlags({grid: false})");
    EXPECT_EQ(L"ortho", ask(pressed)) << "a flag left out keeps its state";
}

// The list sent by the viewer decides which buttons exist, in its order. Sending a new one
// replaces them all.
TEST_F(ScenePageTest, TheViewButtonsAreTheViewersListOfAids) {
    openWithScene();
    const std::string buttons =
        "Array.from(document.querySelectorAll('[data-view]'), b => b.dataset.view + ':' + b.textContent).join(' ')";
    EXPECT_EQ(L"wireframe:Wire boxes:Boxes grid:Grid axes:Axes ortho:Ortho", ask(buttons));
    // The flag is set before the buttons are replaced, so it has to be kept by aid name and not in
    // the button. The entry without a name and the bare number are dropped, and the markup in a
    // label shows as text.
    run("setViewFlags({grid: true});"
        "setViewAids([{name: 'grid', label: 'Grid'}, {name: 'shadows', label: '<b>Shadows</b>', title: 'S'},"
        "             {label: 'nameless'}, 7])");
    EXPECT_EQ(L"grid:Grid shadows:<b>Shadows</b>", ask(buttons)) << "a new aid is one more entry of the list";
    EXPECT_EQ(L"true", ask("document.querySelector('[data-view=\"grid\"]').getAttribute('aria-pressed')"))
        << "a button made again keeps its aid's flag";
    // A button made from an aid the page has not met before has to send the right name as well.
    const Call call = clickAndTakeCall(attribute("data-view", "shadows"));
    EXPECT_EQ(L"toggleView", call.callback);
    EXPECT_EQ(std::vector<std::wstring>{L"shadows"}, call.args);
    run("setViewFlags({shadows: true})");
    EXPECT_EQ(L"true", ask("document.querySelector('[data-view=\"shadows\"]').getAttribute('aria-pressed')"));
}

// Follows the selection card from hidden to shown and back. Its button text depends on the
// selected node and on the latest list of hidden nodes.
TEST_F(ScenePageTest, TheSelectionShowsItsVisibility) {
    openWithScene();
    EXPECT_FALSE(shown("#selection"));
    run("setSelection({name: 'Queen'})");
    EXPECT_TRUE(shown("#selection"));
    EXPECT_EQ(L"Queen", ask("document.querySelector('.node.selected').dataset.node"));
    EXPECT_EQ(L"Hide", ask("document.getElementById('toggle-visible').textContent"));
    const Call call = clickAndTakeCall("#toggle-visible");
    EXPECT_EQ(L"toggleNodeVisible", call.callback);
    EXPECT_EQ(std::vector<std::wstring>{L"Queen"}, call.args);

    // King is in both lists and Queen in the first alone, so the text has to follow the selected
    // node and not just whether the list is empty.
    run("setHiddenNodes(['King', 'Queen'])");
    EXPECT_EQ(L"Show", ask("document.getElementById('toggle-visible').textContent")) << "the hidden list is not read";
    run("setHiddenNodes(['King'])");
    EXPECT_EQ(L"Hide", ask("document.getElementById('toggle-visible').textContent"));
    run("setSelection(null)");
    EXPECT_FALSE(shown("#selection"));
    EXPECT_EQ(L"0", ask("document.querySelectorAll('.node.selected').length"));
}

// A selection made by the viewer has to unfold the branches above the node, unlike a click on a
// name, which needs the node to be visible already.
TEST_F(ScenePageTest, TheViewerSelectsANodeInsideAFoldedBranch) {
    openWithScene();
    clickAndSettle(attribute("data-node", "White") + " .twisty");
    ASSERT_FALSE(shown(attribute("data-node", "King")));
    run("setSelection({name: 'King'})");
    EXPECT_TRUE(shown(attribute("data-node", "King"))) << "its branch opens to show it";
}

TEST_F(ScenePageTest, ReportsBeforeTheSceneAreKept) {
    // Opens the page without a scene, so the names in the next script refer to nothing yet. The
    // page has to remember them and apply them once the scene with those nodes and animations
    // arrives.
    open();
    run("setSelection({name: 'Queen'});"
        "setAnimation({name: 'walk', status: 'playing-backward'});"
        "setCamera({name: 'TopCamera'})");
    run("setScene(" + smallScene + ")");
    EXPECT_EQ(L"Queen", ask("document.querySelector('.node.selected').dataset.node"));
    EXPECT_EQ(L"Playing \u25C0", ask("document.querySelector('[data-animation-status=\"walk\"]').textContent"));
    EXPECT_EQ(L"TopCamera", ask("document.getElementById('camera-name').textContent"));
}

TEST_F(ScenePageTest, TheViewersReportsShowAsText) {
    struct Case {
        const char* script;
        const char* expression;
        const wchar_t* expected;
    };
    // The rows share one page and run in order, so each sees what earlier ones left behind. A row
    // without a script reads what is already there; a new row that changes the scene belongs after
    // those that rely on chess.scene.
    const Case cases[] = {
        {"", "document.getElementById('scene-file').textContent", L"chess.scene"},
        {"", "document.getElementById('scene-subtitle').textContent", L"Scene \u00B7 6 nodes"},
        {"",
         "['entities', 'lights', 'cameras', 'animations'].map(name => "
         "document.querySelector('[data-count=\"' + name + '\"]').textContent).join('|')",
         L"4|3|1|2"},
        {"", "document.getElementById('camera-name').textContent", L"Orbit camera"},
        {"setCamera({name: 'TopCamera'})", "document.getElementById('camera-name').textContent", L"TopCamera"},
        {"setCamera({name: ''})", "document.getElementById('camera-name').textContent", L"Orbit camera"},
        {"setStats({frameMs: 16.66, triangles: 1234567, batches: 42})",
         "['stat-frame', 'stat-triangles', 'stat-batches'].map(id => document.getElementById(id).textContent).join('|')",
         L"16.7|1\u2009234\u2009567|42"},
        {"setProgress({fraction: 0.25, text: 'Loading meshes'})",
         "document.getElementById('progress-fill').style.width + ' ' + document.getElementById('progress-text').textContent",
         L"25% Loading meshes"},
        {"setProgress(null)", "document.getElementById('progress').hidden", L"true"},
        {"showNote('Screenshot saved: /tmp/shot.png')", "document.getElementById('note').textContent",
         L"Screenshot saved: /tmp/shot.png"},
        // Another scene from here on: one node, then none.
        {"setScene({file: 'one.scene', counts: {nodes: 1}, nodes: [{name: 'Root'}]})",
         "document.getElementById('scene-subtitle').textContent", L"Scene \u00B7 1 node"},
        {"setScene({file: 'empty.scene', counts: {nodes: 0}, nodes: []})",
         "document.getElementById('scene-subtitle').textContent", L"Scene \u00B7 0 nodes"},
    };
    openWithScene();
    // Among the values, 16.66 is rounded to 16.7, 1234567 is grouped by thin spaces, a fraction of
    // 0.25 becomes a width of 25%, and an empty camera name falls back to "Orbit camera".
    for (const Case& c : cases) {
        run(c.script);
        EXPECT_EQ(c.expected, ask(c.expression)) << c.script << " then " << c.expression;
    }
}

// The progress bar and the counts take turns: while one is shown the other is not, and ending the
// progress with null brings the counts back.
TEST_F(ScenePageTest, ProgressAndNoteComeAndGo) {
    openWithScene();
    EXPECT_FALSE(shown("#progress"));
    EXPECT_TRUE(shown("#counts"));
    run("setProgress({fraction: 0.5, text: 'Loading'})");
    EXPECT_TRUE(shown("#progress"));
    EXPECT_FALSE(shown("#counts")) << "the old scene's counts give way to the bar";
    run("setProgress(null)");
    EXPECT_FALSE(shown("#progress"));
    EXPECT_TRUE(shown("#counts"));

    run("showNote('Saved')");
    EXPECT_TRUE(shown("#note"));
    // Each try asks the page again, so the wait ends when the page's own timing has hidden the
    // note, without this test knowing how long that takes.
    EXPECT_TRUE(waitUntil(*core, [&] { return ask("document.getElementById('note').hidden") == L"true"; }))
        << "the note goes away by itself";
}

TEST_F(ScenePageTest, WarningsListEachOneAndHideWhenThereAreNone) {
    openWithScene();
    EXPECT_FALSE(shown("#warnings"));
    run("setWarnings([{text: 'Unknown element <fog>', place: 'chess.scene:12:5 (scene/environment/fog)'},"
        "             {text: 'Missing material Wood', place: ''}])");
    EXPECT_TRUE(shown("#warnings"));
    EXPECT_EQ(L"Warnings (2)", ask("document.getElementById('warnings-title').textContent"));
    // querySelectorAll also finds elements that are not rendered, so the entries can be counted
    // and read while the card is still folded.
    EXPECT_EQ(L"2", ask("document.querySelectorAll('#warnings-list .warning').length"));
    // The children are the text and then the place. "<fog>" has to come back as typed, which it
    // would not if it had been parsed as markup.
    EXPECT_EQ(L"Unknown element <fog>|chess.scene:12:5 (scene/environment/fog)",
              ask("Array.from(document.querySelector('.warning').children, e => e.textContent).join('|')"));
    EXPECT_EQ(L"1", ask("document.querySelectorAll('.warning')[1].children.length")) << "an empty place is left out";

    // The selector takes the first warning in the document, which stands for the whole list.
    EXPECT_FALSE(shown(".warning")) << "the card starts folded, its count in the title";
    clickAndSettle("#warnings-toggle");
    EXPECT_TRUE(shown(".warning"));
    clickAndSettle("#warnings-toggle");
    EXPECT_FALSE(shown(".warning")) << "the card folds again";
    EXPECT_TRUE(shown("#warnings-toggle"));

    run("setWarnings([])");
    EXPECT_FALSE(shown("#warnings"));

    // This card uses the same entry class as the warnings, so the selectors below name the list as
    // well; ".warning" alone could match an entry of the other card.
    run("setProblems([{text: 'Missing mesh Rook.mesh', place: 'chess.scene:3:1'}])");
    EXPECT_EQ(L"Left out (1)", ask("document.getElementById('problems-title').textContent"));
    EXPECT_FALSE(shown("#problems-list .warning")) << "what was left out starts folded too";
    clickAndSettle("#problems-toggle");
    EXPECT_TRUE(shown("#problems-list .warning"));
}

// Puts markup into the places where scene text is shown: file, nodes, animations, cameras,
// warnings, selection and note. Text parsed as HTML would show up twice, as an element in the
// document and as a call from its onerror handler.
TEST_F(ScenePageTest, SceneTextStaysText) {
    const std::string markup = "<img src=x onerror=Client.reload()>";
    openWithScene("{file: '<b>f</b>.scene', nodes: [{name: '" + markup + "', children: [{name: '<i>leaf</i>'}]}],"
                  " animations: [{name: '<b>a</b>', length: 1}], cameras: ['<b>c</b>']}");
    run("setWarnings([{text: '<img src=y onerror=Client.screenshot()>', place: '<b>p</b>'}]);"
        "setSelection({name: '<img src=z onerror=Client.nextCamera()>'});"
        "setCamera({name: '<b>c</b>'}); showNote('<img src=w onerror=Client.reload()>')");
    EXPECT_EQ(L"0", ask("document.querySelectorAll('img, b, i').length")) << "no element was made from scene text";
    EXPECT_EQ(wide(markup), ask("document.querySelector('[data-node] .node-name').textContent"));
    EXPECT_EQ(L"<b>f</b>.scene", ask("document.getElementById('scene-file').textContent"));
    // The onerror handlers name calls that open() has registered, so one that ran would be
    // recorded here.
    EXPECT_TRUE(listener.calls.empty());

    // The markup holds no quotes, so it can stand in an attribute selector unchanged.
    const Call call = clickAndTakeCall(attribute("data-node", markup) + " .node-name");
    EXPECT_EQ(L"selectNode", call.callback);
    EXPECT_EQ(std::vector<std::wstring>{wide(markup)}, call.args) << "the name goes back as it came";
    // The click's own call is the single one, so selecting the node did not set off anything
    // hidden in its name either.
    EXPECT_EQ(1u, listener.calls.size());
}

// Gives the page's functions values of the wrong type. They run as one script, so an exception in
// any of them would keep the later ones from running.
TEST_F(ScenePageTest, MalformedReportsChangeNothingOrShowEmpty) {
    openWithScene();
    run("setScene({file: 7, counts: 'many', nodes: [null, 3, {name: 'Only', children: 'x'}], animations: {},"
        "          cameras: 'TopCamera'});"
        "setWarnings('none'); setStats(null); setViewFlags([true]); setSelection(5); setProgress('half');"
        "setAnimation(undefined); setCamera(null)");
    // Of the three entries, null and 3 are skipped and the proper node is kept; its children, a
    // string, are taken as none.
    EXPECT_EQ(L"Only", ask("Array.from(document.querySelectorAll('[data-node]'), n => n.dataset.node).join(' ')"));
    EXPECT_FALSE(shown("#animations-section"));
    EXPECT_FALSE(shown("#camera"));
    EXPECT_FALSE(shown("#warnings"));
    EXPECT_FALSE(shown("#progress"));
    // A file name that is a number is still shown, as its text.
    EXPECT_EQ(L"7", ask("document.getElementById('scene-file').textContent"));
}

TEST_F(ScenePageTest, WorksWithoutTheViewersObject) {
    // With false, the Client object is never created, as when the page is opened outside the
    // viewer.
    openWithScene(smallScene, false);
    EXPECT_FALSE(shown("#offline"));
    // Uses clickAndSettle since no call can arrive. The message is not there from the start; it
    // takes an action that needs the viewer to bring it up.
    clickAndSettle("#reload");
    EXPECT_TRUE(shown("#offline")) << "the page says the viewer is missing";
    clickAndSettle(attribute("data-node", "Queen") + " .node-name");
    EXPECT_EQ(L"Queen", ask("document.querySelector('.node.selected').dataset.node")) << "the tree still selects";
    clickAndSettle(attribute("data-node", "White") + " .twisty");
    EXPECT_FALSE(shown(attribute("data-node", "King"))) << "and folds";
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(ScenePageTest, RefersToNothingOutsideTheMenuFolder) {
    openWithScene();
    // The src and href properties give absolute addresses, so relative references in the page come
    // out under the base address and pass. Whatever is left is joined into the message, and an
    // empty text means nothing was left.
    EXPECT_EQ(L"", ask("Array.from(document.querySelectorAll('[src], [href]'), e => e.src || e.href)"
                       ".filter(url => !url.startsWith('tarn-webui://base/')).join(' ')"));
    // Style rules of file pages are closed to the page's script: their text is read here.
    for (const char* file : {"scene_menu.html", "scene_menu.css", "scene_menu.js"}) {
        const std::string text = readFile(std::string(TARN_MENU_DIR) + "/" + file);
        // A plain text search, so it also finds these words in comments: a web address in a remark
        // of the menu's files fails the test too.
        for (const char* reach : {"://", "url(", "@import", "fetch(", "XMLHttpRequest", "WebSocket", "import("})
            EXPECT_EQ(std::string::npos, text.find(reach)) << file << " has " << reach;
    }
}

// A tall tree and many warnings at the smallest window size the viewer supports.
std::string longScene(int nodeCount) {
    std::string nodes;
    // Names run from Node0 to Node199 for a count of 200. The comma after the last one is allowed
    // in a JavaScript list.
    for (int i = 0; i < nodeCount; ++i)
        nodes += "{name: 'Node" + std::to_string(i) + "'},";
    return "{file: 'long.scene', nodes: [{name: 'Root', children: [" + nodes + "]}],"
           " animations: [{name: 'a', length: 1}, {name: 'b', length: 2}], cameras: ['c']}";
}

// Fills both columns with more than fits into 800 by 600 and checks that they end inside the
// window, do not overlap and leave the scrolling to the lists inside them.
TEST_F(ScenePageTest, LongContentScrollsInsideThePanelsAtTheSmallestWindow) {
    const int width = 800;
    const int height = 600;
    open(true, width, height);
    run("setScene(" + longScene(200) + "); setViewAids(" + viewerAids + ")");
    std::string warnings;
    for (int i = 0; i < 40; ++i)
        warnings += "{text: 'Warning " + std::to_string(i) + "', place: 'long.scene:" + std::to_string(i) + ":1'},";
    run("setWarnings([" + warnings + "]); setStats({frameMs: 1, triangles: 1, batches: 1});"
        "setSelection({name: 'Root'})");

    const ElementBox panel = box(".panel");
    const ElementBox side = box(".side");
    EXPECT_LE(panel.top + panel.height, height);
    EXPECT_LE(side.top + side.height, height);
    EXPECT_LT(panel.left + panel.width, side.left) << "the two columns do not overlap";
    // The content has to be taller than the visible part, or the checks on scrolling below would
    // hold without any scrolling.
    EXPECT_EQ(L"true", ask("(t => t.scrollHeight > t.clientHeight)(document.getElementById('tree'))"));
    EXPECT_TRUE(shown("#reload"));
    EXPECT_TRUE(shown("#selection"));

    // The last of the 200 nodes lies far below the visible part, so selecting it forces the tree
    // to scroll.
    run("setSelection({name: 'Node199'})");
    const ElementBox tree = box("#tree");
    const ElementBox last = box(attribute("data-node", "Node199"));
    EXPECT_GE(last.top, tree.top) << "the selected node is scrolled into the tree's view";
    EXPECT_LE(last.top + last.height, tree.top + tree.height);
    // Bringing an element into view can also scroll the containers around the nearest one; this
    // one has to stay at the top, or the panel's other content would move away.
    EXPECT_EQ(L"0", ask("document.querySelector('.panel-body').scrollTop")) << "only the tree scrolls";
}

TEST_F(ScenePageTest, PanelIsTranslucentAndTheRestTransparent) {
    openWithScene();
    const ElementBox panel = box(".panel");
    const ElementBox counts = box("#counts");
    // Has the same size as the view that open() makes by default, so the boxes measured in the
    // page can be used as pixel positions in the frame.
    Frame frame(1024, 768);
    renderSettled(*core, *view, &listener, frame);
    // Between the header's bottom line and the counts: panel background only.
    const Pixel onPanel = frame.at(panel.left + 6, counts.top - 3);
    // The two bounds together require a panel that is dark enough to read on but not opaque: an
    // alpha of 255 would hide the scene behind it.
    EXPECT_GT(onPanel.a, 150);
    EXPECT_LT(onPanel.a, 255) << "the 3D view shows through the panel";
    const int below = panel.top + panel.height;
    // The points are the middle of the view, its bottom right corner, the gap between the view's
    // corner and the panel's, and the space under the panel. An alpha of 0 means nothing was
    // painted there.
    for (const auto& [x, y] : {std::pair{frame.width / 2, frame.height / 2}, std::pair{frame.width - 1, frame.height - 1},
                               std::pair{panel.left / 2, panel.top / 2}, std::pair{panel.centreX(), (below + frame.height) / 2}})
        EXPECT_EQ(0, frame.at(x, y).a) << "at " << x << "," << y;
}

// A chess set as the viewer would report it: 32 pieces, lights, a camera, two animations.
std::string chessScene() {
    const char* backRow[] = {"Rook", "Knight", "Bishop", "Queen", "King", "Bishop", "Knight", "Rook"};
    // Pieces are numbered by their place in the row, which keeps the names apart: the white rooks
    // are WhiteRook.1 and WhiteRook.8, and the black queen, fourth in the row, is BlackQueen.4.
    auto side = [&](const std::string& colour) {
        std::string pieces;
        for (int i = 0; i < 8; ++i)
            pieces += "{name: '" + colour + backRow[i] + "." + std::to_string(i + 1) + "'},";
        for (int i = 0; i < 8; ++i)
            pieces += "{name: '" + colour + "Pawn." + std::to_string(i + 1) + "'},";
        return "{name: '" + colour + "', children: [" + pieces + "]}";
    };
    return "{file: 'chess.scene', counts: {nodes: 39, entities: 33, lights: 2, cameras: 1, animations: 2},"
           " nodes: [{name: 'Board', children: [" + side("White") + "," + side("Black") + "]},"
           "         {name: 'KeyLight'}, {name: 'FillLight'}, {name: 'TopCamera'}],"
           " animations: [{name: 'KnightOpening', length: 2.5}, {name: 'CameraSweep', length: 12}],"
           " cameras: ['TopCamera']}";
}

// Refers to the scene above by name, for example WhiteKnight.2, the second piece of the white back
// row. A renamed piece or animation has to be changed here too.
const char* chessReports =
    "setSelection({name: 'WhiteKnight.2'});"
    "setAnimation({name: 'KnightOpening', status: 'playing-forward'});"
    "setAnimation({name: 'CameraSweep', status: 'paused'});"
    "setViewFlags({wireframe: false, boxes: false, grid: true, axes: true, ortho: false});"
    "setStats({frameMs: 6.94, triangles: 184320, batches: 47});"
    "setWarnings([{text: 'Unknown attribute \"castShadow\" ignored',"
    "              place: 'chess.scene:41:9 (scene/nodes/node[3]/entity)'},"
    "             {text: 'Material \"Marble/Dark\" not found; the default is used',"
    "              place: 'chess.scene:77:13 (scene/nodes/node[5]/entity)'},"
    "             {text: 'The scene has no environment; the default ambient light is used', place: ''}]);"
    "showNote('Screenshot saved: /tmp/tarnvale/shot-0001.png')";

// Pictures of the page for a person to look at: written when TARN_SCENE_MENU_PICTURES names a
// folder, skipped otherwise.
TEST_F(ScenePageTest, PicturesForALook) {
    // Null when the variable is not set. The test is then reported as skipped, which keeps
    // ordinary runs from writing files.
    const char* folder = std::getenv("TARN_SCENE_MENU_PICTURES");
    if (!folder)
        GTEST_SKIP() << "TARN_SCENE_MENU_PICTURES is not set";
    struct Picture {
        const char* name;
        int width;
        int height;
        std::string script;
        bool withClient;
    };
    // The scene comes before the reports about it, the order the viewer uses when a file has been
    // read.
    const std::string chess = "setScene(" + chessScene() + "); setViewAids(" + viewerAids + ");" + chessReports;
    const Picture pictures[] = {
        {"chess", 1024, 768, chess, true},
        {"chess", 800, 600, chess, true},
        {"loading", 1024, 768, "setProgress({fraction: 0.4, text: 'Reading meshes (12 of 30)'})", true},
        {"reloading", 800, 600,
         chess + "; setSelection({name: 'BlackQueen.4'}); setProgress({text: 'Reading chess.scene'});"
                 "setHiddenNodes(['BlackQueen.4', 'White']); setWarnings([]); setCamera({name: 'TopCamera'})",
         true},
        {"long-names", 800, 600,
         "setScene({file: 'a_rather_long_name_of_a_test_scene_exported_twice.scene', nodes: [{name: 'Root'}]});"
         "setWarnings([{text: 'Missing /home/someone/exports/2026/workshop/textures/bench_top_diffuse.png',"
         "              place: 'a_rather_long_name_of_a_test_scene_exported_twice.scene:41:9 (scene/nodes/node[3]/entity)'}]);"
         "document.getElementById('warnings-toggle').click();"
         "setNotice({text: 'The scene could not be read again: /home/someone/exports/2026/workshop/workshop.scene', place: ''})",
         true},
        {"offline", 800, 600, "setScene(" + smallScene + "); document.getElementById('reload').click()", false},
    };
    for (const Picture& picture : pictures) {
        // Each picture has a fresh page in its own size, so nothing carries over from the one
        // before.
        open(picture.withClient, picture.width, picture.height);
        run(picture.script);
        // The box itself is not used. Asking for it waits until the script has run and the fonts
        // are ready, and throws if the page has no panel.
        box(".panel");
        // The frame must match the size of the view it takes its pixels from.
        Frame frame(picture.width, picture.height);
        renderSettled(*core, *view, &listener, frame);
        // The size is part of the file name because "chess" is drawn twice; the second is
        // scene_menu-chess-800x600.png.
        writeFramePicture(frame, 128, std::string(folder) + "/scene_menu-" + picture.name + "-" +
                                          std::to_string(picture.width) + "x" + std::to_string(picture.height) + ".png");
        // Destroyed before the next open() replaces the core, and cleared so that TearDown leaves
        // it alone after the last picture.
        view->destroy();
        view = nullptr;
    }
}

} // namespace
