#!/usr/bin/env python3
"""Writes a data-export archive for the media benchmark: one conversation whose file messages
name objects that the archive's media/ folder holds (pictures, documents, a few large videos),
as the client's export service lays them out (<doc_id>.1.<ext>).

    make-media-archive.py <tar path> <objects> <object size in bytes> <large objects> <large size>
"""
import io
import json
import os
import sys
import tarfile


def main():
    path, count, size, large, large_size = sys.argv[1], *map(int, sys.argv[2:6])
    messages = []
    objects = []
    for i in range(count + large):
        big = i >= count
        ext = ".mp4" if big else (".jpg" if i % 2 == 0 else ".pdf")
        kind = "RichText/Media_Video" if big else ("RichText/UriObject" if ext == ".jpg" else "RichText/Media_GenericFile")
        doc = "0-bench-%06d" % i
        length = large_size if big else size
        name = "object %06d%s" % (i, ext)
        content = ('<URIObject uri="https://api.asm.skype.com/v1/objects/%s" doc_id="%s" type="File.1">'
                   '<OriginalName v="%s"/><FileSize v="%d"/></URIObject>' % (doc, doc, name, length))
        messages.append({"id": str(1700000000000 + i), "displayName": "Bench", "messagetype": kind,
                         "originalarrivaltime": "2024-01-01T09:%02d:%02d.000Z" % (i // 60 % 60, i % 60),
                         "content": content, "conversationid": "8:bench", "from": "8:bench",
                         "version": 1, "properties": None, "amsreferences": [doc]})
        objects.append(("media/%s.1%s" % (doc, ext), length))
    document = {"userId": "8:me", "exportDate": "2024-01-02T10:20", "conversations": [
        {"id": "8:bench", "displayName": "Bench", "properties": None, "threadProperties": None,
         "MessageList": list(reversed(messages))}]}
    data = json.dumps(document).encode("utf-8")
    block = os.urandom(1 << 20)
    with tarfile.open(path + ".part", "w", format=tarfile.USTAR_FORMAT) as tar:
        info = tarfile.TarInfo("messages.json")
        info.size = len(data)
        tar.addfile(info, io.BytesIO(data))
        for name, length in objects:
            info = tarfile.TarInfo(name)
            info.size = length

            class Repeat(io.RawIOBase):
                def __init__(self, n):
                    self.left = n

                def readable(self):
                    return True

                def readinto(self, buffer):
                    n = min(len(buffer), self.left, len(block))
                    buffer[:n] = block[:n]
                    self.left -= n
                    return n

            tar.addfile(info, io.BufferedReader(Repeat(length), 1 << 20))
    os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
