#pragma once

// The codes of named events and queries between windows, and their answers. Every event answer other
// than kEventNotHandled counts as taken.
namespace LayoutCode {

constexpr int kEvent = 300;
constexpr int kTypingNotice = 302;
constexpr int kRefresh = 303;
constexpr int kVisibilityQuery = 304;
constexpr int kPopupIdentityQuery = 305;

constexpr int kEventNotHandled = 6200;
constexpr int kEventHandled = 6201;
constexpr int kEventHandledUsual = 6202;

constexpr int kQueryNotHandled = 6400;
constexpr int kQueryYes = 6401;
constexpr int kQueryNo = 6402;

} // namespace LayoutCode
