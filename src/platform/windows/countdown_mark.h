// What Halvanes of one desktop say to each other about the mark of a running
// countdown (countdown_mark.cpp): WM_COPYDATA sent to the holder's
// message-only window, of a class of Halvane's own, each message naming its
// sender's window in wParam, whose process must be of the same user and
// session as the receiver's.
#pragma once

#include <cstdint>

namespace platform::mark {

// The holder's window; an asker's window is of the second class.
constexpr const wchar_t* HolderClass = L"Halvane.Countdown";
constexpr const wchar_t* AskerClass = L"Halvane.Countdown.Asker";

// The kinds of message (COPYDATASTRUCT::dwData).
// Asker to holder, no data: who are you? The answer goes to the asker's window.
constexpr uintptr_t DescribeRequest = 0x48414C31;
// Holder to asker: an TAnswerHead, then the description in UTF-8.
constexpr uintptr_t DescribeAnswer = 0x48414C32;
// Asker to holder: a TGiveWayRequest with the key of the holder's answer.
constexpr uintptr_t GiveWayRequest = 0x48414C33;

struct TAnswerHead {
    int32_t left, top, right, bottom;  // the holder's countdown window's frame, empty when none shows
    int32_t clientLeft, clientTop, clientRight, clientBottom;  // its client area
    uint64_t key;                                              // what a give-way request must carry
};
struct TGiveWayRequest {
    uint64_t key;
};

// The longest description passed on, in bytes.
constexpr uint32_t DescriptionMax = 4096;

}  // namespace platform::mark
