// Answers the message boxes that code under test shows: while an object of
// this class lives, a timer on the current thread finds each message box of
// the thread, keeps its text and presses its OK button.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    // The texts of the boxes answered so far, oldest first.
    static std::vector<std::string>& Texts();

private:
    UINT_PTR m_timer;
};
