#include "export/MediaMarkup.h"

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/HtmlWriter.h"
#include "export/SplitIndexPage.h"

namespace {

struct Markup {
    TextBuffer& out;
    TextBuffer escaped;
    bool ok = true;

    explicit Markup(TextBuffer& target) : out(target) {}
    ~Markup() { escaped.Free(); }
    void Raw(const wchar_t* text) { ok = ok && out.Append(text); }
    void Text(const wchar_t* text) {
        ok = ok && EscapeHtml(text ? text : L"", escaped) && out.Append(TextOf(escaped));
    }
    void Link(const wchar_t* href, const wchar_t* name) {
        Raw(L"<a href=\"");
        Text(href);
        Raw(L"\">");
        Text(name);
        Raw(L"</a>");
    }
    void Picture(const wchar_t* href, const wchar_t* source, const wchar_t* name) {
        wchar_t style[96];
        FormatText(style, L"\" border=\"0\" style=\"max-width:%dpx;max-height:%dpx\"></a>", kPagePictureSize,
                   kPagePictureSize);
        Raw(L"<a href=\"");
        Text(href);
        Raw(L"\"><img src=\"");
        Text(source);
        Raw(L"\" alt=\"");
        Text(name);
        Raw(style);
    }
};

} // namespace

bool MakeMediaLink(const wchar_t* folderName, const wchar_t* fileName, TextBuffer& out) {
    TextBuffer folder, file;
    bool ok = MakeFileLink(folderName, folder) && MakeFileLink(fileName, file);
    ClearText(out);
    ok = ok && out.Reserve(0) && out.Append(TextOf(folder)) && out.Append(L"/") && out.Append(TextOf(file));
    folder.Free();
    file.Free();
    return ok;
}

bool BuildMediaCell(const MediaCellParts& parts, TextBuffer& out) {
    ClearText(out);
    Markup cell(out);
    cell.ok = out.Reserve(0);
    if (!parts.link) {
        cell.Text(parts.name);
        cell.Raw(L"<br>");
        cell.Text(parts.missing);
    } else if (parts.kind == MediaPicture) {
        cell.Picture(parts.link, parts.link, parts.name);
        cell.Raw(L"<br>");
        cell.Link(parts.link, parts.name);
    } else if (parts.kind == MediaVideo && parts.posterLink) {
        cell.Picture(parts.link, parts.posterLink, parts.name);
        cell.Raw(L"<br>");
        cell.Link(parts.link, parts.name);
    } else {
        cell.Link(parts.link, parts.name);
    }
    if (parts.transcript && parts.transcript[0]) {
        // The cell does not wrap; the words of a long message do.
        cell.Raw(L"<div style=\"white-space:normal;max-width:480px\">");
        cell.Text(parts.transcript);
        cell.Raw(L"</div>");
    }
    return cell.ok;
}
