#include "analysis/row_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

const std::string kHeader = "run\tsetting\tgames\tall_games\tin\tout\tmedals\tbig\treg\tbig_first\t"
                            "chain\tmax_drought\tcherry\ttawara\tmatsu\treplay\thazure\n";

RunRow SampleRow(std::int64_t run)
{
    return { run, 6, 8000, 9123, 21000, 21456, 456, 30, 12, 20, 4, 812,
        { 100, 200, 300, 1100, 5000 } };
}

} // namespace

TEST(RowFile, WritesTheHeaderAndPlainIntegers)
{
    const std::string path = (std::filesystem::temp_directory_path()
        / ("zoruravuv-rows-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
    const RunRow rows[] = { SampleRow(0), SampleRow(16777215) };
    ASSERT_EQ(WriteRunRowFile(path, rows), std::nullopt);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
        kHeader
            + "0\t6\t8000\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000\n"
              "16777215\t6\t8000\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100"
              "\t5000\n");
    std::vector<RunRow> read;
    ASSERT_EQ(ReadRunRowFile(path, read), std::nullopt);
    EXPECT_EQ(read, std::vector<RunRow>(std::begin(rows), std::end(rows)));
    std::remove(path.c_str());

    EXPECT_NE(WriteRunRowFile("/nonexistent-folder/rows.tsv", rows), std::nullopt);
    EXPECT_NE(ReadRunRowFile("/nonexistent-folder/rows.tsv", read), std::nullopt);
}

TEST(RowFile, ReadsConcatenatedPiecesAndRefusesDamagedLines)
{
    const std::string good
        = "0\t6\t8000\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000";
    struct Case
    {
        std::string text;
        std::size_t rows; // rows read when accepted
        const char* message; // "" when accepted
    };
    const Case cases[] = {
        { kHeader + good + "\n", 1, "" },
        { kHeader + good, 1, "" }, // no final line feed
        { kHeader + good + "\r\n" + good + "\r\n", 2, "" },
        { kHeader + good + "\n" + kHeader + good + "\n\n", 2, "" }, // pieces joined with cat
        { kHeader, 0, "" },
        { "", 0, "空です" },
        { good + "\n", 0, "見出し" },
        { kHeader + good + "\t1\n", 0, "2行目: 列の数" },
        { kHeader + "0\t6\t8000\n", 0, "2行目: 列の数" },
        { kHeader + good + "\n" + "x" + good + "\n", 0, "3行目: 'x0' は整数ではありません" },
        { kHeader
                + "0\t7\t8000\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t50"
                  "00\n",
            0, "設定" },
        { kHeader
                + "0\t6\t0\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000"
                  "\n",
            0, "ゲーム数" },
        { kHeader
                + "0\t6\t8000\t9123\t21000\t21456\t457\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t50"
                  "00\n",
            0, "out - in" },
        { kHeader
                + "0\t6\t8000\t9123\t21000\t21456\t456\t-"
                  "30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000\n",
            0, "範囲外" },
        { kHeader
                + "-1\t6\t8000\t9123\t21000\t21456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5"
                  "000\n",
            0, "負の値" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::vector<RunRow> rows;
        const auto error = ReadRunRows(in, "rows.tsv", rows);
        if (c.message[0] == '\0') {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(rows.size(), c.rows);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_NE(error->find(c.message), std::string::npos) << *error;
            EXPECT_NE(error->find("rows.tsv"), std::string::npos) << *error;
        }
    }
}
