// An application object for browser tests that shows no message boxes: it
// records each prompt and answers with the next scripted answer (IDOK once
// the script is used up).
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/framework/app.h"

class RecordingApp : public CWinApp {
public:
    RecordingApp() : CWinApp("Veltrane browser test") {}

    int DoMessageBox(LPCSTR prompt, UINT type, UINT) override
    {
        prompts.push_back(prompt);
        types.push_back(type);
        if (answers.empty())
            return IDOK;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void Reset()
    {
        prompts.clear();
        types.clear();
        answers.clear();
    }

    std::vector<std::string> prompts;
    std::vector<UINT> types;
    std::deque<int> answers;
};

// The one application object of a test program.
RecordingApp& TheApp();
