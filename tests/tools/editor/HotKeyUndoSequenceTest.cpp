// A long seeded run of edits made through the editor's keys and mouse, taken back step by step to the level it
// started from and done again to the level it made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/M3Gravity.h"
#include "tests/tools/editor/EditorInputScene.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using EditorTest::EditorInputScene;
using Platform::GridPoint;
using Platform::KeyCode;

// Builds a weighted table of key and mouse gestures, draws from it with a seeded generator, and
// compares the text of Document() before and after each gesture. The undo history's command count
// links a gesture to its commands: a gesture that raised the count is remembered with the text it
// found, and one that did not must leave the text alone. Undo then walks those remembered texts
// backwards to the start, and redo runs forward to the final text. A second test applies the same
// comparison to single named edits, each prepared by its own setup.
constexpr int kSteps = 160;
// 1388 once lost a wall that painting on its edge had taken from the neighbour; 1858 a cone beside water that
// turned into a closed lily pad when the water cell next to it was put back.
constexpr unsigned kSeeds[] = {20261228, 7, 11, 1388, 1858};

// The default colour of -1 is what the kinds without a colour in this file are given; only
// SimpleToken passes one.
M3::JsonToken TokenRecord(const std::string& kind, int color = -1) {
    M3::JsonToken record;
    record.name = kind;
    record.color = color;
    return record;
}

// The key becomes the single entry of mechArgs, so the buffer holds one mechanic with its values.
// An empty map still makes the entry, as CellDividers needs.
M3::NewJsonCell CellRecord(const std::string& key, M3::JsonIntMap values) {
    M3::NewJsonCell record;
    record.args.mechArgs.insert_or_assign(key, std::move(values));
    return record;
}

// Where two level texts part: a stretch of each from a little before the first difference.
std::string FirstDifference(const std::string& got, const std::string& want) {
    // When one text is a prefix of the other, the scan stops at the shorter length, and the longer
    // one shows its extra tail.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    // The test before the subtraction keeps the unsigned index from wrapping. A difference at 200
    // prints from 40, one at 100 prints from 0. Since the start is at most the length of either
    // text, substr cannot throw.
    const std::size_t from = at > 160 ? at - 160 : 0;
    return "\n got: ..." + got.substr(from, 400) + "\nwant: ..." + want.substr(from, 400);
}

// One gesture of the random run. Weights are relative, and those in the table add up to 100, so a
// weight of 14 is a 14 percent chance for each draw.
struct Step {
    const char* name;
    int weight;
    std::function<void(EditorInputScene&, std::mt19937&)> run;
};

// The keys are copied into a vector that the returned function owns, because the array behind an
// initializer_list is gone by the time the step runs.
std::function<void(EditorInputScene&, std::mt19937&)> Keys(std::initializer_list<KeyCode> keys) {
    std::vector<KeyCode> held(keys);
    return [held](EditorInputScene& s, std::mt19937&) {
        // All keys go down before the frame runs, so a modifier and its key are seen together. The
        // release gets a frame of its own, which lets the next step press the same key afresh.
        for (KeyCode key : held) s.Input().InjectKeyDown(key);
        s.Frame();
        s.Input().InjectReleaseAll();
        s.Frame();
    };
}

// Both coordinates run from 0 to 4 inclusive. Braces evaluate left to right, so the first
// coordinate is always the first draw and a seed gives the same cells again.
GridPoint AnyCell(std::mt19937& random) {
    std::uniform_int_distribution<int> coordinate(0, 4);
    return {coordinate(random), coordinate(random)};
}

// The pointer is placed first, since the press acts on the cell under it. The steps below use
// button 2 to select and button 1 to paint.
void Click(EditorInputScene& s, GridPoint p, int button) {
    s.editor.PointAt(p);
    s.Press({}, {button});
}

// The order of the rows matters to a seed: a draw yields a row's index, so adding, moving or
// reweighting a row changes what the existing seeds play.
std::vector<Step> Steps() {
    using K = KeyCode;
    const K shift = K::LeftShift;
    const K ctrl = K::RightControl;
    return {
        {"select under the pointer", 14, [](EditorInputScene& s, std::mt19937& r) { Click(s, AnyCell(r), 2); }},
        {"arrow", 6,
         [](EditorInputScene& s, std::mt19937& r) {
             // The direction is drawn when the step runs, not when the table is built, so Keys is
             // called here and its result run at once.
             const K arrows[] = {K::UpArrow, K::DownArrow, K::LeftArrow, K::RightArrow};
             Keys({arrows[std::uniform_int_distribution<int>(0, 3)(r)]})(s, r);
         }},
        {"a palette pick", 8,
         [](EditorInputScene& s, std::mt19937& r) {
             // Optionals, because SaveToBuffer takes a token and a cell and each pick fills just
             // one of them.
             const std::optional<M3::JsonToken> tokens[] = {TokenRecord("NutToken"), TokenRecord("SimpleToken", 3),
                                                            TokenRecord("BombMatch4"), TokenRecord("ConeToken")};
             const std::optional<M3::NewJsonCell> cells[] = {CellRecord("TileCell", {{"level", 1}}),
                                                             CellRecord("FixedColorCell", {{"level", 1}}),
                                                             CellRecord("CellDividers", {})};
             // One draw covers both arrays: 0 to 3 index the tokens, 4 to 6 the cells after taking
             // off 4. A draw of 5 gives cells[1], the FixedColorCell.
             const int pick = std::uniform_int_distribution<int>(0, 6)(r);
             if (pick < 4)
                 s.editor.selection->SaveToBuffer(tokens[pick], std::nullopt);
             else
                 s.editor.selection->SaveToBuffer(std::nullopt, cells[pick - 4]);
         }},
        {"copy", 3, Keys({shift, K::C})},
        {"copy with Ctrl", 2, Keys({ctrl, K::C})},
        {"paint", 8, Keys({K::C})},
        {"paint with Shift+V", 2, Keys({shift, K::V})},
        {"paint with the right button", 8, [](EditorInputScene& s, std::mt19937& r) { Click(s, AnyCell(r), 1); }},
        {"delete", 6, Keys({K::Delete})},
        {"fixator", 2, Keys({K::Digit4})},
        {"productive cell", 2, Keys({K::Digit5})},
        {"teleport entry", 1, Keys({K::I})},
        {"teleport exit", 1, Keys({K::O})},
        {"egg exit", 1, Keys({K::E})},
        {"arrow cell", 1, Keys({K::M})},
        {"treasure cell", 1, Keys({K::L})},
        {"fixed colour", 2, Keys({K::F})},
        {"crate", 2, Keys({K::Digit6})},
        {"ice", 2, Keys({K::Digit7})},
        {"snow", 2, Keys({K::Digit8})},
        {"walls", 2, Keys({K::Digit9})},
        {"walls with Shift", 1, Keys({shift, K::Digit9})},
        {"flasher", 2, Keys({K::Digit0})},
        {"creature", 1, Keys({K::Digit3})},
        {"tiles up", 2, Keys({K::RightBracket})},
        {"tiles down", 2, Keys({K::KeypadMinus})},
        {"level up", 2, Keys({shift, K::KeypadPlus})},
        {"level down", 2, Keys({shift, K::KeypadMinus})},
        {"shift up", 1, Keys({shift, K::RightBracket})},
        {"shift down", 1, Keys({shift, K::LeftBracket})},
        {"colour up", 2, Keys({K::PageUp})},
        {"colour down", 2, Keys({K::PageDown})},
        {"rotate", 1, Keys({K::R})},
        {"cover taller", 1, Keys({ctrl, K::UpArrow})},
        {"cover narrower", 1, Keys({ctrl, K::LeftArrow})},
        {"cover down", 1, Keys({ctrl, K::KeypadMinus})},
        {"rainbow", 1, Keys({K::K})},
        {"every token off", 1, Keys({shift, K::D})},
    };
}

// Plays one seed forward, then checks undo at each step that made commands, and redo only at the
// end. Failures here are fatal to this seed alone: ASSERT returns from this function and the
// caller goes on to the next seed.
void PlayAndTakeBack(unsigned seed) {
    EditorInputScene s;
    // The board stands still, so that every change is an edit's: a painted run does not pop, a board left without a
    // move is not reshuffled, and a column that an edit frees (water opening a closed pad) does not fall in the
    // frames after it, as each would in play.
    s.Core().allowMatch3 = false;
    s.Core().allowChecks = false;
    s.Core().Gravity->SetEnabled(false);
    const std::vector<Step> steps = Steps();
    std::vector<int> weights;
    for (const Step& step : steps) weights.push_back(step.weight);
    // The choice of steps and the choices inside them share this one generator, so an extra draw
    // in any step shifts everything after it. The standard does not fix how distributions map
    // numbers, so another standard library may play a different run from the same seed.
    std::mt19937 random(seed);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());

    const std::string original = s.editor.Document();
    auto& history = s.editor.selection->CommandManager;
    // Each step that made commands, with the level as it found it.
    struct Made {
        // The position in the run, kept for the failure message, since steps without commands
        // leave gaps in the list.
        int index;
        const char* name;
        // The history length to undo back to. A count is stored because one gesture may push
        // several commands.
        int commandsBefore;
        std::string before;
    };
    std::vector<Made> made;
    for (int i = 0; i < kSteps; ++i) {
        const Step& step = steps[pick(random)];
        const int commandsBefore = history.UndoCount();
        // Taken before each step, as it is not yet known whether the step will make a command.
        std::string before = s.editor.Document();
        step.run(s, random);
        // Selecting a cell or filling the buffer may push nothing, and so may a key that finds
        // nothing to do. Only growth of the history marks an edit.
        if (history.UndoCount() > commandsBefore) {
            made.push_back({i, step.name, commandsBefore, std::move(before)});
        } else {
            // A change without a command could not be undone and would spoil the comparisons of
            // earlier steps later on. The check does not stop the run, so further silent changes
            // are reported too.
            EXPECT_TRUE(s.editor.Document() == before)
                << "step " << i << " (" << step.name << ") changed the level without a command to take it back"
                << FirstDifference(s.editor.Document(), before);
        }
    }
    const std::string edited = s.editor.Document();
    // Without a change the undo and redo checks below would prove nothing.
    ASSERT_NE(edited, original);
    // Integer division makes the bound 53, so at least 54 commands are required for the run to
    // count as a real exercise.
    EXPECT_GT(history.UndoCount(), kSteps / 3);

    // Newest first, as the history can only be unwound from its end. The first mismatch stops the
    // seed, because every older text would be compared against an already wrong level.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        while (history.UndoCount() > it->commandsBefore) history.Undo();
        const std::string now = s.editor.Document();
        ASSERT_TRUE(now == it->before) << "undoing step " << it->index << " (" << it->name << ")"
                                       << FirstDifference(now, it->before);
    }
    // The oldest entry's count is that of a fresh scene, so nothing may be left to undo.
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(s.editor.Document() == original) << FirstDifference(s.editor.Document(), original);
    while (history.CanRedo()) history.Redo();
    // Redo is compared only after the last command, against the text taken before the first undo.
    EXPECT_TRUE(s.editor.Document() == edited) << FirstDifference(s.editor.Document(), edited);
}

// MIRELOCK_EDIT_SEEDS=N adds N more seeded runs, for a longer search by hand.
TEST(HotKeyUndoSequenceTest, EveryEditOfALongSeededRunIsTakenBackAndDoneAgainExactly) {
    unsigned extra = 0;
    // Text that is not a number reads as 0 and adds no runs.
    if (const char* many = std::getenv("MIRELOCK_EDIT_SEEDS")) extra = unsigned(std::atoi(many));
    std::vector<unsigned> seeds(std::begin(kSeeds), std::end(kSeeds));
    // The added seeds start at 1001, so N=3 gives 1001, 1002 and 1003, and a failing one can be
    // put into kSeeds by its number.
    for (unsigned seed = 1; seed <= extra; ++seed) seeds.push_back(1000 + seed);
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        PlayAndTakeBack(seed);
    }
}

// Edits that once left a trace their undo did not take back, or a level that would not load back as edited.
TEST(KeyEditUndoTest, EachEditIsTakenBackExactly) {
    // Each case has two parts: setUp brings the level to the state the edit needs, and only the
    // edit is measured and undone.
    const struct Case {
        const char* name;
        std::function<void(EditorInputScene&)> setUp;
        std::function<void(EditorInputScene&)> edit;
        const char* mustNotSave;  // a text the edited level must not hold; none: the edit changes it
    } cases[] = {
        {"a hidden cell with a mark shown again",
         [](EditorInputScene& s) {
             s.editor.selection->SelectCellByPoint({4, 0});
             s.Press({KeyCode::F});
         },
         [](EditorInputScene& s) { s.editor.selection->RemoveInEditor(); }, nullptr},
        {"a painted cone adds its kind's level setting",
         [](EditorInputScene& s) {
             s.editor.selection->SaveToBuffer(TokenRecord("ConeToken"), std::nullopt);
             s.editor.selection->SelectCellByPoint({4, 4});
         },
         [](EditorInputScene& s) { s.editor.selection->RepeatLastObject(); }, nullptr},
        {"the wall key on the cell whose neighbour keeps that wall",
         [](EditorInputScene& s) {
             s.editor.selection->SelectCellByPoint({3, 0});
         },
         [](EditorInputScene& s) { s.Press({KeyCode::Digit9}); }, nullptr},
        {"every token off beside a water cell whose closed pad was taken away",
         [](EditorInputScene& s) {
             // The water is painted with closedLevel 1 and the cell is then deleted until it holds
             // no token, which leaves the water without its pad before the edit starts.
             s.editor.selection->SaveToBuffer(
                 std::nullopt, CellRecord("ArrowCell", {{"level", 1}, {"arrowDirection", 0}, {"closedLevel", 1}}));
             s.editor.PaintAt({4, 4});
             while (s.editor.Token({4, 4})) s.editor.DeleteAt({4, 4});
         },
         [](EditorInputScene& s) { s.editor.selection->RemoveTokens(); }, nullptr},
        {"no flasher on a colourless lily pad",
         [](EditorInputScene& s) {
             s.editor.selection->SelectCellByPoint({1, 1});
         },
         [](EditorInputScene& s) { s.Press({KeyCode::Digit0}); }, "Flasher"},
        {"a teleport mark made by its key is numbered",
         [](EditorInputScene& s) {
             s.editor.selection->SelectCellByPoint({3, 2});
         },
         [](EditorInputScene& s) { s.Press({KeyCode::I}); }, "\"teleportNumber\":0"},
        {"water painted beside the last water cell turns that one too",
         [](EditorInputScene& s) {
             // The first water cell belongs to the setup. The edit then paints its neighbour, so
             // undo has to restore both cells and not just the painted one.
             s.editor.selection->SaveToBuffer(std::nullopt,
                                              CellRecord("ArrowCell", {{"level", 1}, {"arrowDirection", 0}}));
             s.editor.PaintAt({3, 4});
         },
         [](EditorInputScene& s) { s.editor.PaintAt({4, 4}); }, nullptr},
        {"a painted lily pad puts water under itself",
         [](EditorInputScene& s) {
             s.editor.selection->SaveToBuffer(TokenRecord("GlassBlockToken"), std::nullopt);
             s.editor.selection->SelectCellByPoint({3, 4});
         },
         [](EditorInputScene& s) { s.editor.selection->RepeatLastObject(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so no buffer, selection or history passes from one to the
        // next.
        EditorInputScene s;
        c.setUp(s);
        const std::string before = s.editor.Document();
        auto& history = s.editor.selection->CommandManager;
        // Setup may have pushed commands of its own. Undo stops at this count and leaves them in
        // place, since the text to return to was taken after setup.
        const int commands = history.UndoCount();
        c.edit(s);
        const std::string after = s.editor.Document();
        // Cases with a forbidden text do not require a change, as the right result may be that the
        // key does nothing.
        if (c.mustNotSave) {
            EXPECT_EQ(after.find(c.mustNotSave), std::string::npos);
        } else {
            EXPECT_NE(after, before);
        }
        while (history.UndoCount() > commands) history.Undo();
        EXPECT_TRUE(s.editor.Document() == before) << FirstDifference(s.editor.Document(), before);
    }
}

}  // namespace
}  // namespace Mirelock::Tools
