// HTML pages as a person sees them: Debian's chromium, started headless from the test (wine starts the
// Linux program), renders a page into a PNG.  For checking that a page renders, not for pixel comparison.
#pragma once

#include <string>

// Renders the page (a Windows path) into the PNG (a Windows path) at 1000 x 800 pixels.  False, with the
// reason in *why, when chromium is missing or wrote no picture.
bool RenderPageToPng(const std::string& page, const std::string& png, std::string* why);
// The same at the given window size (a popup page at the size its opener asks for).
bool RenderPageToPng(const std::string& page, const std::string& png, int width, int height,
                     std::string* why);
// A page shows something when its picture is clearly larger than the picture of an empty page: a blank
// white picture compresses to almost nothing.  False, with the reason, when it looks blank.
bool PngShowsMoreThanABlankPage(const std::string& png, std::string* why);
// The page's document as the browser holds it once its scripts have run (chromium's --dump-dom), for
// checking what a page's script drew.  False, with the reason, when chromium is missing or printed nothing.
bool DumpPageDom(const std::string& page, std::string* dom, std::string* why);
