// In-memory dialog templates, for the generated entity forms and the report library's parameter dialog,
// and the picture-flag test that chooses the styles of their controls.  A template is one block of
// moveable global memory laid out exactly as the system's DLGTEMPLATE / DLGITEMTEMPLATE, so
// CreateDialogIndirectParam accepts it as it is; the caller keeps its byte count ("size") beside the handle.
#pragma once

#include <cstdint>

#include "pictures.h" // HasPictureFlag

#ifdef _WIN32
#include <windows.h>

// Predefined control classes, passed where a class name is expected: a value below 134 is a class atom.
#define DLG_CLASS_BUTTON MAKEINTATOM(0x80)
#define DLG_CLASS_EDIT MAKEINTATOM(0x81)
#define DLG_CLASS_STATIC MAKEINTATOM(0x82)
#define DLG_CLASS_LISTBOX MAKEINTATOM(0x83)
#define DLG_CLASS_SCROLLBAR MAKEINTATOM(0x84)
#define DLG_CLASS_COMBOBOX MAKEINTATOM(0x85)

// A template keeps its byte count in 16 bits: no template grows beyond this.
constexpr uint32_t DLG_TEMPLATE_MAX_SIZE = 0xFFFF;

// Allocates and fills a template header: the given style (DS_SETFONT adds the point size and typeface),
// position and size, menu name ("" for none), window class name and title; the item count starts at 0.
// The header is padded to a multiple of 4 so that the first control is aligned.  `*handle` is null when
// the allocation fails; `*size` is set either way.  Returns 1 on success.
int CreateDlgTemplate(HGLOBAL* handle, uint16_t* size, DWORD style, int x, int y, int cx, int cy,
                      const char* menuName, const char* className, const char* title, int pointSize,
                      const char* typeface);

// Appends one control at `*size` (always a multiple of 4): the style gets WS_CHILD | WS_VISIBLE, the id is
// kept as 16 bits (-1 becomes 0xFFFF), `classAtomOrName` is a DLG_CLASS_* atom or a class name.  On
// success the block is larger, the item count one higher, `*size` the new byte count, and 1 is returned.
// A null template, a failed resize, or a control that would take the template past DLG_TEMPLATE_MAX_SIZE
// leaves the template as it was and returns 0.
int AddDlgTemplateItem(HGLOBAL handle, uint16_t* size, const char* classAtomOrName, const char* text, int id,
                       int x, int y, int cx, int cy, DWORD style);

// Writes the header's position and size.  A zero width shows the box "dx = 0", a zero height "dy = 0"
// (caption "SetDlgTemplateXYWH"), and nothing changes.
void SetDlgTemplateXYWH(HGLOBAL handle, int x, int y, int cx, int cy);
#endif
