// The read-ahead on its own, without an engine: every piece of a split text is read into records
// on the workers, in document order, however many workers there are.
#include "Tarn/TarnNodeReadAhead.h"
#include "Tarn/TarnNodesSplit.h"
#include "Tarn/TarnXmlSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NodeReadAheadTest : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(NodeReadAheadTest, ReadsEveryPieceInOrder)
{
    std::string text = "<scene><nodes>";
    for (int node = 0; node < 64; ++node)
        text += "<node name='N" + std::to_string(node) + "'/>";
    text += "</nodes></scene>";
    const std::optional<Tarn::NodesSplit> split = Tarn::SplitNodes(text, 1);
    ASSERT_TRUE(split);
    Tarn::XmlSource source;
    source.PrepareSplit(Tarn::XmlText(text.begin(), text.end()), "pieces.scene", *split, Tarn::XmlTextRereader());
    ASSERT_TRUE(source.ParseOutsidePieces());

    Tarn::NodeReadAhead readAhead(source, GetParam(), false, true);
    ASSERT_TRUE(readAhead.WaitForParse());
    EXPECT_EQ(readAhead.NodeCount(), 64u);
    std::vector<std::string> names;
    for (size_t piece = 0; piece < readAhead.PieceCount(); ++piece)
    {
        std::vector<std::unique_ptr<Tarn::NodeRecord>> records = readAhead.TakeRecords(piece);
        for (const auto& record : records)
            names.push_back(record->name);
        readAhead.GiveBack(std::move(records));
    }
    ASSERT_EQ(names.size(), 64u);
    for (size_t node = 0; node < names.size(); ++node)
        EXPECT_EQ(names[node], "N" + std::to_string(node));
}

INSTANTIATE_TEST_SUITE_P(Workers, NodeReadAheadTest, ::testing::Values(1u, 2u, 8u));

} // namespace
