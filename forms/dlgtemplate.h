// In-memory dialog templates for the generated entity forms, and the picture-flag test that chooses the
// styles of their controls.
#pragma once

// 1 when `picture` begins with '@' and `letter` occurs before its first blank (anywhere when it has none);
// case-sensitive.  "@ZM" has the flags Z and M; "@M ABC" has M but not A.
int HasPictureFlag(const char* picture, char letter);
