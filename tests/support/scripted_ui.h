#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/ui.h"

// A Ui that answers from a script: each expected message box in order, with
// the button it answers. An unexpected box fails the test; so does a box
// still expected when the object goes, and a wait cursor left on.
class ScriptedUi : public Ui {
public:
    struct Message {
        std::string caption;
        std::string text;
        unsigned style;
    };

    ScriptedUi& ExpectMessage(std::string caption, std::string text, unsigned style,
                              int answer = MessageAnswer::Ok)
    {
        expected.push_back({Message{std::move(caption), std::move(text), style}, answer});
        return *this;
    }

    ~ScriptedUi() override
    {
        for (const auto& e : expected)
            ADD_FAILURE() << "message never shown: " << e.message.caption << ": " << e.message.text;
        EXPECT_EQ(waitDepth, 0) << "the wait cursor was left on";
    }

    int ShowMessage(Window* owner, const std::string& caption, const std::string& text, unsigned style) override
    {
        shown.push_back(Message{caption, text, style});
        owners.push_back(owner);
        if (expected.empty()) {
            ADD_FAILURE() << "unexpected message: " << caption << ": " << text;
            return MessageAnswer::Ok;
        }
        const Expected next = expected.front();
        expected.pop_front();
        EXPECT_EQ(caption, next.message.caption);
        EXPECT_EQ(text, next.message.text);
        EXPECT_EQ(style, next.message.style);
        return next.answer;
    }

    void BeginWait() override
    {
        ++waitDepth;
        ++waitsBegun;
    }
    void EndWait() override
    {
        EXPECT_GT(waitDepth, 0) << "wait cursor ended that never began";
        --waitDepth;
    }

    std::vector<Message> shown;
    std::vector<Window*> owners; // the owner of each box shown
    int waitsBegun = 0;

private:
    struct Expected {
        Message message;
        int answer;
    };
    std::deque<Expected> expected;
    int waitDepth = 0;
};
