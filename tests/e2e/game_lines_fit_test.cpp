// Every line the sample world's scripts show fits its box: the game started on the sample world at
// its own window size and fonts, each "@MSG PUSH" line of every script measured with the game's
// font B against the message window's line box (ten rows' heights wide), and each "@MENU SET TEXT"
// title and "@MENU SET ITEM" item against the choice menu's box (items stand one row in). A line
// wider than its box would run out of the blue box, since a line is uncovered to its full length.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "d3dservice.h"
#include "e2e_game.h"
#include "system/tools/util.h"
#include "task/task_menu.h"
#include "task/task_msg.h"

namespace {

// The space-separated words of a script line (its line end cut off).
std::vector<std::string> Words(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct ShownText {
    std::string where;  // file and line number
    std::string text;   // UTF-8, as the script gives it
    int box = 0;        // the box's width in 256-unit screen space
};

// The texts the window and the menu show, from every script file under the folder.
std::vector<ShownText> ShownTexts(const std::filesystem::path& folder, int messageBox, int titleBox, int itemBox) {
    std::vector<ShownText> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::vector<std::string> w = Words(line);
            const std::string where = entry.path().filename().string() + ":" + std::to_string(number);
            if (w.size() >= 3 && w[0] == "@MSG" && w[1] == "PUSH") texts.push_back({where, w[2], messageBox});
            if (w.size() >= 4 && w[0] == "@MENU" && w[1] == "SET" && (w[2] == "TEXT" || w[2] == "ITEM")) {
                for (std::size_t i = 3; i < w.size(); ++i) texts.push_back({where, w[i], w[2] == "TEXT" ? titleBox : itemBox});
            }
        }
    }
    return texts;
}

class E2eLinesFitTest : public E2eGameTest {};

TEST_F(E2eLinesFitTest, EveryMessageLineTitleAndItemOfTheSampleWorldFitsItsBoxAtTheDefaultWindow) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    const MessageWindowLayout message = CurrentMessageWindowLayout();
    const MenuLayout menu = CurrentMenuLayout();
    ASSERT_GT(message.unit, 0);
    const int messageBox = 10 * message.unit;  // ten rows' heights, the line sprites' box
    const int titleBox = menu.width;
    const int itemBox = menu.width - menu.unit;
    std::printf("window %d: message box %d, menu title box %d, item box %d units\n", GetWindowSize(), messageBox,
                titleBox, itemBox);

    const std::vector<ShownText> texts = ShownTexts(world.path(), messageBox, titleBox, itemBox);
    int messageLines = 0;
    for (const ShownText& t : texts) messageLines += t.box == messageBox ? 1 : 0;
    EXPECT_GE(messageLines, 20) << "the sample world's talks, signboards and chests";
    for (const ShownText& t : texts) {
        wchar_t wide[MSG_LINE_SIZE];
        AnsiToWide(wide, MSG_LINE_SIZE, t.text.c_str());
        int width = 0;
        MeasureTextFontB(&width, nullptr, wide, 1);
        EXPECT_LE(width, t.box) << t.where << ": \"" << t.text << "\" is " << width << " units wide";
    }
}

}  // namespace
