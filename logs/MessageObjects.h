// The objects a chat message of the newer clients carries beside its text: pictures and videos
// in its HTML (<img itemtype="http://schema.skype.com/AMSImage" src="…/objects/<doc_id>/views/imgo">,
// <video src="…/objects/<doc_id>/views/video">), files kept on cloud storage listed in
// properties.files (JSON inside a string), and whether any text of its own is left. Pure
// functions over zero-terminated UTF-8, free of Windows headers.
#pragma once

#include <cstddef>

#include "logs/ExportContent.h"

// Calls found for each picture or video of the HTML that names a stored object; returns how many.
int ForEachHtmlObject(const char* content, ExportFileFound found, void* context);
// Calls found for each entry of a properties.files list ({"fileName": …}), none when the text is
// no JSON list; returns how many. The files have no doc id: the export does not hold them.
int ForEachListedFile(const char* filesJson, ExportFileFound found, void* context);
// Whether the content holds text outside its tags (character references count as text).
bool HasOwnText(const char* content);
