#!/usr/bin/env python3
"""Writes a demo profile of the messaging client with made-up history, for trying the program
out and for benchmarks. Python 3 standard library only; the same arguments always give the same
bytes (fixed random seed).

Two layouts:
  --format db   a current profile: main.db with the client's tables CallMembers, Transfers and
                Messages (the columns the program reads and some of the others around them)
  --format dbb  an old profile: callmember256.dbb, chatmsg256.dbb, chatmsg512.dbb, ...,
                transfer512.dbb record files, each record padded to its file's slot size
  --archive     the newer clients' data export instead: <id>_export.tar holding messages.json,
                endpoints.json and a few media/ files, with every variation such exports are
                known to have (null thread properties of one-to-one chats, member lists as
                strings and as objects, null names, times with and without fractions, keys in
                another order, unknown keys and types, edits, deletions, server-side duplicates,
                calls started/ended/missed/started only, group calls, each kind of file message,
                system messages), and beside it teams_export.tar, the successor's export (HTML
                messages, a picture, a video with its poster, a voice message with its transcript,
                a file on cloud storage, call logs, placeholder senders, a message both hold);
                --expect FILE writes the entries a reader should show per kind

Every kind of entry is written: incoming, outgoing and unknown-direction calls, chat messages
(with markup, Chinese and emoji text, and a few system messages of other kinds that the program
does not show), sent and received files. --calls counts all call rows, unknown ones included;
--messages counts the chat messages that are shown, the system messages come on top.

Usage:
  # a small demo profile in the Wine user's application-data folder (where the program looks):
  python3 tools/make-demo-profile.py --wine-prefix build/wineprefix --profile demo.user \\
      --messages 500 --calls 60 --transfers 40
  # the benchmark profile:
  python3 tools/make-demo-profile.py --out /tmp/bench-profile --messages 1000000 \\
      --calls 100000 --transfers 100000
  # an old-style profile:
  python3 tools/make-demo-profile.py --out /tmp/old-profile --format dbb --messages 2000
  # a data-export archive beside a profile's main.db (another seed: another history):
  python3 tools/make-demo-profile.py --out /tmp/profile --archive --seed 7

An existing main.db, .dbb or archive file of the same names in the folder is replaced. The counts of what
was written and the time taken are printed.
"""

import argparse
import getpass
import os
import random
import sqlite3
import io
import json
import struct
import sys
import tarfile
import time

SEED = 20130624
FIRST_TIME = 1325376000  # 2012-01-01 00:00:00 UTC

OWN_HANDLE = "demo.user"
OWN_NAME = "Demo User"

CONTACTS = [
    ("alice.wong", "Alice Wong"),
    ("bob.miller77", "Bob Miller"),
    ("zhang.wei", "张伟"),
    ("li.na.88", "李娜 🌸"),
    ("wang.fang", "王芳"),
    ("chen.jie", "陈杰 (Jay)"),
    ("liu.yang_sh", "刘洋"),
    ("maria.garcia", "María García"),
    ("oleksandr.k", "Олександр Коваль"),
    ("yuki.tanaka", "田中 由紀"),
    ("kim.minjun", "김민준"),
    ("fatima.zahra", "Fatima Zahra"),
    ("lucas.martin", "Lucas Martin"),
    ("sophie.dubois", "Sophie Dubois"),
    ("raj.patel", "Raj Patel"),
    ("anna.schmidt", "Anna Schmidt"),
    ("noah.j", "Noah Johnson ⚽"),
    ("emma.wilson", "Emma Wilson"),
    ("zhao.lei", "赵磊"),
    ("sun.li", "孙丽 ☕"),
    ("echo123", "Echo / Sound Test Service"),
    ("+8613800138000", "+86 138 0013 8000"),
    ("live:mike.obrien", "Mike O'Brien"),
    ("grandma.huang", "黄奶奶 👵"),
]

PLAIN_TEXTS = [
    "Hi! Are you free this evening?",
    "I&apos;m on my way, ten minutes.",
    "He said &quot;see you tomorrow&quot; and left.",
    "Sounds good <ss type=\"smile\">:)</ss>",
    "Check this out: <a href=\"https://example.org/photos/2013\">https://example.org/photos/2013</a>",
    "This is <b raw_pre=\"*\" raw_post=\"*\">important</b>, please read it.",
    "<i raw_pre=\"_\" raw_post=\"_\">maybe</i> later",
    "今天晚上一起吃饭吗？",
    "好的，明天见！",
    "文件我已经发给你了，请查收。",
    "生日快乐 🎂🎉",
    "哈哈哈 😂😂",
    "Thanks a lot 🙏",
    "ok",
    "Can you call me back when you see this?",
    "The meeting moved to 3 pm &amp; room B.",
    "&lt;script&gt; is not a tag here",
    "Good night 🌙 晚安",
    "Let&apos;s try the new place on Main St.",
    "Лёгкий вопрос: ты дома?",
    "¿Vienes a la fiesta el sábado?",
    "<ss type=\"wink\">;)</ss> you know what I mean",
    "Line one\nline two\nline three",
]

SYSTEM_MESSAGE_TYPES = [1, 4, 11, 18]  # joined, left, topic, call notices: not shown

FILE_NAMES = [
    "报告 2013.docx",
    "photo_0042.jpg",
    "Vacation – Beach.png",
    "budget.xlsx",
    "会议记录.pdf",
    "song.mp3",
    "setup.zip",
    "résumé.pdf",
    "🎁 list.txt",
    "IMG_20130624_205713.jpg",
]

FOLDERS = [
    "C:\\Users\\Demo\\Documents",
    "C:\\Users\\Demo\\Downloads",
    "D:\\照片\\2013",
    "C:\\Users\\Demo\\Desktop",
]

SLOT_SIZES = [256, 512, 1024, 2048, 4096, 8192, 16384, 32768]


def wine_profile_folder(prefix, profile):
    """The profile folder under the Wine user's application-data folder (CSIDL_APPDATA)."""
    return os.path.join(prefix, "drive_c", "users", getpass.getuser(), "AppData", "Roaming", "Skype", profile)


def chat_names(rng):
    """Dialog chats with each contact and a few group chats, as the client names them."""
    chats = []
    for handle, _ in CONTACTS:
        chats.append(("#%s/$%s;%016x" % (OWN_HANDLE, handle, rng.getrandbits(64)), [handle]))
    for _ in range(6):
        members = rng.sample([c[0] for c in CONTACTS], 4)
        chats.append(("19:%032x@thread.skype" % rng.getrandbits(128), members))
    return chats


def message_body(rng):
    roll = rng.random()
    if roll < 0.03:
        return " ".join(rng.choice(PLAIN_TEXTS) for _ in range(rng.randint(8, 30)))
    if roll < 0.10:
        return rng.choice(PLAIN_TEXTS) + " " + rng.choice(PLAIN_TEXTS)
    return rng.choice(PLAIN_TEXTS)


def generate_messages(rng, count, system_every):
    """Rows (id, chatname, author, from_dispname, dialog_partner, timestamp, chatmsg_type, body_xml)."""
    names = dict(CONTACTS)
    names[OWN_HANDLE] = OWN_NAME
    chats = chat_names(rng)
    now = FIRST_TIME
    row_id = 1
    shown = 0
    while shown < count:
        chat, members = rng.choice(chats)
        now += rng.randint(1, 900)
        if system_every and row_id % system_every == 0:
            who = rng.choice(members)
            yield (row_id, chat, who, names[who], None, now, rng.choice(SYSTEM_MESSAGE_TYPES), None)
        else:
            who = OWN_HANDLE if rng.random() < 0.45 else rng.choice(members)
            partner = members[0] if len(members) == 1 else None
            yield (row_id, chat, who, names[who], partner, now, 3, message_body(rng))
            shown += 1
        row_id += 1


def generate_calls(rng, count):
    """Rows (id, call_name, identity, dispname, call_duration, type, status); about one call in
    twenty-five has a direction the program does not know."""
    now = FIRST_TIME
    for row_id in range(1, count + 1):
        now += rng.randint(60, 20000)
        handle, name = rng.choice(CONTACTS)
        roll = rng.random()
        call_type = 1 if roll < 0.48 else 2 if roll < 0.96 else rng.choice([0, 3])
        duration = 0 if rng.random() < 0.15 else rng.randint(3, 5400)
        yield (row_id, "1-%d" % now, handle, name, duration, call_type, 13 if duration else 6)


def generate_transfers(rng, count):
    """Rows (id, type, partner_handle, partner_dispname, status, starttime, finishtime, filepath,
    filename, filesize); type 1 receives, 2 sends."""
    now = FIRST_TIME
    for row_id in range(1, count + 1):
        now += rng.randint(60, 30000)
        handle, name = rng.choice(CONTACTS)
        file_name = rng.choice(FILE_NAMES)
        path = rng.choice(FOLDERS) + "\\" + file_name
        size = rng.randint(1, 50_000_000)
        finish = 0 if rng.random() < 0.1 else now + rng.randint(1, 600)
        yield (row_id, rng.choice([1, 2]), handle, name, 8 if finish else 10, now, finish, path, file_name, str(size))


SCHEMA = """
CREATE TABLE CallMembers (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, identity TEXT,
 dispname TEXT, languages TEXT, call_duration INTEGER, price_per_minute INTEGER, type INTEGER,
 status INTEGER, failurereason INTEGER, videostatus INTEGER, call_name TEXT, guid TEXT,
 start_timestamp INTEGER, is_conference INTEGER, creation_timestamp INTEGER);
CREATE TABLE Transfers (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, type INTEGER,
 partner_handle TEXT, partner_dispname TEXT, status INTEGER, failurereason INTEGER,
 starttime INTEGER, finishtime INTEGER, filepath TEXT, filename TEXT, filesize TEXT,
 bytestransferred TEXT, bytespersecond INTEGER, chatmsg_guid BLOB, chatmsg_index INTEGER,
 convo_id INTEGER);
CREATE TABLE Messages (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, convo_id INTEGER,
 chatname TEXT, author TEXT, from_dispname TEXT, author_was_live INTEGER, guid BLOB,
 dialog_partner TEXT, timestamp INTEGER, type INTEGER, sending_status INTEGER,
 consumption_status INTEGER, edited_by TEXT, edited_timestamp INTEGER, body_xml TEXT,
 identities TEXT, reason TEXT, chatmsg_type INTEGER, chatmsg_status INTEGER,
 body_is_rawxml INTEGER, crc INTEGER, remote_id INTEGER);
"""


class Counter:
    """Counts rows as they pass and remembers how many were of each kind."""

    def __init__(self, rows, kind_of):
        self.rows = rows
        self.kind_of = kind_of
        self.kinds = {}

    def __iter__(self):
        for row in self.rows:
            kind = self.kind_of(row)
            self.kinds[kind] = self.kinds.get(kind, 0) + 1
            yield row


def call_kind(row):
    return {1: "incoming", 2: "outgoing"}.get(row[5], "unknown")


def transfer_kind(row):
    return "receive" if row[1] == 1 else "send"


def message_kind(row):
    return "chat" if row[6] == 3 else "system"


def write_database(folder, rng, args):
    path = os.path.join(folder, "main.db")
    for leftover in (path, path + "-journal", path + "-wal", path + "-shm"):
        if os.path.exists(leftover):
            os.remove(leftover)
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode=OFF")
    db.execute("PRAGMA synchronous=OFF")
    db.executescript(SCHEMA)
    db.execute("BEGIN")
    calls = Counter(generate_calls(rng, args.calls), call_kind)
    db.executemany("INSERT INTO CallMembers (id, call_name, identity, dispname, call_duration, type, status,"
                   " is_permanent) VALUES (?, ?, ?, ?, ?, ?, ?, 1)", calls)
    transfers = Counter(generate_transfers(rng, args.transfers), transfer_kind)
    db.executemany("INSERT INTO Transfers (id, type, partner_handle, partner_dispname, status, starttime,"
                   " finishtime, filepath, filename, filesize, is_permanent)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)", transfers)
    messages = Counter(generate_messages(rng, args.messages, args.system_every), message_kind)
    db.executemany("INSERT INTO Messages (id, chatname, author, from_dispname, dialog_partner, timestamp,"
                   " chatmsg_type, body_xml, type, is_permanent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 61, 1)", messages)
    db.execute("COMMIT")
    db.close()
    return [path], [calls.kinds, transfers.kinds, messages.kinds]


# --- .dbb record files -------------------------------------------------------------------------

MARKER = b"\x6C\x33\x33\x6C"
TEXT_LEAD = 3
NUMBER_LEAD = 0


def field(tag, value, lead):
    return struct.pack("<BH", lead, tag) + value


def text(tag, value):
    return field(tag, value.encode("utf-8") + b"\0", TEXT_LEAD)


def byte(tag, value):
    return field(tag, bytes([value]), NUMBER_LEAD)


def seven_bit_groups(value, count):
    out = bytearray()
    for i in range(count):
        group = (value >> (7 * i)) & 0x7F if i < 4 else value >> 28
        out.append(group | (0x80 if i + 1 < count else 0))
    return bytes(out)


def record(record_id, fields):
    """The record in the smallest slot that holds it, padded with zeros; its file's slot size."""
    size = 17 + len(fields)
    slot = next((s for s in SLOT_SIZES if s >= size), None)
    if slot is None:
        fields = fields[: SLOT_SIZES[-1] - 17]
        slot = SLOT_SIZES[-1]
    body = struct.pack("<I", record_id) + b"\0" * 5 + fields
    return slot, MARKER + struct.pack("<I", slot - 8) + body + b"\0" * (slot - 8 - len(body))


def call_fields(row):
    _, call_name, identity, dispname, duration, call_type, _ = row
    # The call name's jump lands on the duration, which ends the record's fields.
    return (byte(1969, call_type) + text(1944, identity) + text(1948, dispname) + text(440, call_name) +
            field(1957, seven_bit_groups(duration, 3), NUMBER_LEAD))


def transfer_fields(row):
    _, transfer_type, handle, name, _, start, _, path, _, size = row
    # Four bytes of something follow the display name; the walk resumes after the next byte 03.
    return (byte(705, transfer_type) + text(708, handle) + text(712, name) + b"\x00\xCD\x02\x01" +
            field(725, seven_bit_groups(start, 5), TEXT_LEAD) + text(732, path) + text(740, size))


def message_fields(row):
    _, chat, author, dispname, _, timestamp, chatmsg_type, body = row
    fields = (text(992, chat) + field(997, seven_bit_groups(timestamp, 5), NUMBER_LEAD) + text(1000, author) +
              text(1004, dispname))
    if chatmsg_type == 3:
        fields += text(1020, body)
    return fields


def write_dbb_files(folder, rng, args):
    outputs = {}
    written = []

    def add(prefix, rows, make_fields):
        for index, row in enumerate(rows, 1):
            slot, data = record(index, make_fields(row))
            name = "%s%d.dbb" % (prefix, slot)
            if name not in outputs:
                path = os.path.join(folder, name)
                outputs[name] = open(path, "wb")
                written.append(path)
            outputs[name].write(data)

    for name in os.listdir(folder):
        if name.lower().endswith(".dbb"):
            os.remove(os.path.join(folder, name))
    calls = Counter(generate_calls(rng, args.calls), call_kind)
    add("callmember", calls, call_fields)
    transfers = Counter(generate_transfers(rng, args.transfers), transfer_kind)
    add("transfer", transfers, transfer_fields)
    messages = Counter(generate_messages(rng, args.messages, args.system_every), message_kind)
    add("chatmsg", messages, message_fields)
    for out in outputs.values():
        out.close()
    return sorted(written), [calls.kinds, transfers.kinds, messages.kinds]


# --- data-export archive -----------------------------------------------------------------------

OWN_IDENTITY = "8:live:.cid.d3m0c0ffee"
EXPORT_BASE_TIME = 1700000000  # 2023-11-14: exports are of newer clients

SYSTEM_TYPES = ["ThreadActivity/AddMember", "ThreadActivity/DeleteMember", "ThreadActivity/TopicUpdate",
                "ThreadActivity/PictureUpdate", "ThreadActivity/RoleUpdate", "EndToEndEncryption/Start",
                "Poll", "Notice", "PopCard", "Translation", "RichText/Contacts", "RichText/Location",
                "RichText/Media_Card", "Event/BingBot", "InviteFreeRelationshipChanged/Initialized"]
UNKNOWN_TYPES = ["RichText/Sticker", "Event/FutureThing", "Signal/Flamingo"]
FILE_TYPES = ["RichText/Media_GenericFile", "RichText/UriObject", "RichText/Media_Video",
              "RichText/Media_AudioMsg", "RichText/Media_CallRecording", "RichText/Files"]
EXPORT_TEXTS = PLAIN_TEXTS + [
    "<at id=\"8:live:.cid.d3m0c0ffee\">Demo User</at> look at this",
    "<quote author=\"8:alice.wong\" timestamp=\"1700000000\">old words</quote>new words",
    "<blockquote>quoted</blockquote> indeed",
    "<s raw_pre=\"~\" raw_post=\"~\">wrong</s> right",
    "it&#39;s fine",
]


def identity_of(index, handle):
    """Newer accounts as live:.cid ids, some older skype names, a bot and an e-mail contact."""
    if handle == "echo123":
        return "28:echo123"
    if handle.startswith("+"):
        return "2:demo.contact%d@example.com" % index
    if handle.startswith("live:"):
        return "8:" + handle
    if index % 3 == 0:
        return "8:" + handle
    return "8:live:.cid.%012x" % (0x5EED0000 + index * 7919)


def export_time(seconds, rng):
    """UTC ISO 8601: mostly milliseconds, sometimes none, sometimes more digits."""
    stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds))
    roll = rng.random()
    if roll < 0.07:
        return stamp + "Z"
    if roll < 0.09:
        return stamp + ".%06dZ" % rng.randrange(1000000)
    return stamp + ".%03dZ" % rng.randrange(1000)


class ExportHistory:
    """Messages per conversation, and the entries a reader should show, counted per kind."""

    def __init__(self, rng):
        self.rng = rng
        self.next_id = 1
        self.conversations = {}
        self.order = []
        self.expected = {"chat": 0, "incoming": 0, "outgoing": 0, "send": 0, "receive": 0, "unknown": 0}
        self.media = []

    def conversation(self, conv_id, display_name, thread_properties):
        if conv_id not in self.conversations:
            self.conversations[conv_id] = {"id": conv_id, "displayName": display_name,
                                           "threadProperties": thread_properties, "messages": []}
            self.order.append(conv_id)
        return self.conversations[conv_id]

    def add(self, conv, when, message_type, sender, sender_name, content, properties=None):
        rng = self.rng
        self.next_id += 1
        message = {
            "id": str(when * 1000 + self.next_id % 1000),
            "displayName": sender_name,
            "originalarrivaltime": export_time(when, rng),
            "messagetype": message_type,
            "version": float(when * 1000 + self.next_id % 1000),
            "content": content,
            "conversationid": conv["id"],
            "from": sender,
            "properties": properties,
            "amsreferences": None,
        }
        if rng.random() < 0.05:
            message["skypeguid"] = "x-%08x" % rng.getrandbits(32)
        if rng.random() < 0.05:
            keys = list(message)
            rng.shuffle(keys)
            message = {key: message[key] for key in keys}
        conv["messages"].append((when, self.next_id, message))
        return message


class ExportPeople:
    """Identities of the contacts, and the conversation of each chat name, made when first used."""

    def __init__(self, rng, history):
        self.rng = rng
        self.history = history
        self.names = dict(CONTACTS)
        self.identities = {handle: identity_of(i, handle) for i, (handle, _) in enumerate(CONTACTS)}
        self.groups = []

    def dialog(self, handle):
        index = [c[0] for c in CONTACTS].index(handle)
        display = self.names[handle] if index % 8 != 5 else None
        return self.history.conversation(self.identities[handle], display, None)

    def chat(self, chat):
        if chat.startswith("#"):
            return self.dialog(chat.split("$", 1)[1].split(";", 1)[0])
        existing = self.history.conversations.get(chat) or self.history.conversations.get(
            "19:%s@p2p.thread.skype" % chat[3:25])
        if existing:
            return existing
        index = len(self.groups)
        members = [self.identities[m[0]] for m in self.rng.sample(CONTACTS, 4)] + [OWN_IDENTITY]
        if index % 6 == 0:
            conv_id = "19:%s@p2p.thread.skype" % chat[3:25]
            props = {"membercount": len(members), "members": json.dumps(members)}
        elif index % 6 == 1:
            conv_id = chat
            props = {"membercount": len(members), "topic": "Team %d" % index,
                     "members": json.dumps([{"MemberMri": m, "Role": "User"} for m in members])}
        else:
            conv_id = chat
            props = {"membercount": len(members), "topic": "Group %d" % index, "members": json.dumps(members),
                     "lastleaveat": None}
        conv = self.history.conversation(conv_id, "Group %d" % index, props)
        self.groups.append(conv)
        return conv


def export_chat_messages(rng, history, args, people):
    identities, names = people.identities, people.names
    system_index = 0
    for row in generate_messages(rng, args.messages, args.system_every):
        _, chat, author, dispname, _, timestamp, chatmsg_type, _ = row
        when = timestamp - FIRST_TIME + EXPORT_BASE_TIME
        conv = people.chat(chat)
        mine = author == OWN_HANDLE
        sender = OWN_IDENTITY if mine else identities[author]
        sender_name = None if mine and rng.random() < 0.1 else (OWN_NAME if mine else names[author])
        if chatmsg_type != 3:
            history.add(conv, when, SYSTEM_TYPES[system_index % len(SYSTEM_TYPES)], sender, sender_name,
                        "<addmember><eventtime>%d</eventtime><initiator>%s</initiator></addmember>" %
                        (when, sender))
            system_index += 1
            continue
        body = rng.choice(EXPORT_TEXTS)
        roll = rng.random()
        # Plain texts are Text or RichText; texts with markup only RichText.
        message_type = "Text" if roll < 0.3 and "<" not in body else "RichText"
        properties = None
        if roll > 0.98:
            body += "<e_m a=\"%s\" ts_ms=\"%d\" t=\"61\"/>" % (sender.split(":", 1)[1], when * 1000)
            properties = {"edittime": str(when * 1000 + 5000)}
        elif roll > 0.97:
            properties = {"urlpreviews": "[{\"url\":\"https://example.org\"}]"}
        history.add(conv, when, message_type, sender, sender_name, body, properties)
        history.expected["chat"] += 1
        extra = rng.random()
        if extra < 0.006:
            # The server's own copy of the same message: not shown.
            history.add(conv, when, message_type, sender, sender_name, body, {"isserversidegenerated": True})
        elif extra < 0.012:
            history.add(conv, when + 1, message_type, sender, sender_name, "",
                        {"deletetime": str(when * 1000 + 2000)})
        elif extra < 0.013:
            history.add(conv, when + 1, rng.choice(UNKNOWN_TYPES), sender, sender_name, "something new")
            history.expected["unknown"] += 1


def part_list(phase, call_id, parts):
    out = "<partlist type=\"%s\" alt=\"\" callId=\"%s\">" % (phase, call_id)
    for identity, name, duration in parts:
        out += "<part identity=\"%s\"><name>%s</name>" % (identity, name)
        if duration is not None:
            out += "<duration>%.2f</duration>" % duration
        out += "</part>"
    return out + "</partlist>"


def export_calls(rng, history, args, people):
    identities = people.identities
    for row in generate_calls(rng, args.calls):
        row_id, call_name, handle, name, duration, call_type, _ = row
        when = int(call_name[2:]) - FIRST_TIME + EXPORT_BASE_TIME
        call_id = "%08x-%04x-4%03x-a%03x-%012x" % (row_id, rng.getrandbits(16), rng.getrandbits(12),
                                                  rng.getrandbits(12), rng.getrandbits(48))
        group = rng.random() < 0.08 and bool(people.groups)
        conv = rng.choice(people.groups) if group else people.dialog(handle)
        other = identities[handle]
        # The part lists sometimes carry identities without their prefix.
        other_part = other.split(":", 1)[1] if rng.random() < 0.2 else other
        outgoing = call_type == 2
        caller, caller_name = (OWN_IDENTITY, OWN_NAME) if outgoing else (other, name)
        history.add(conv, when, "Event/Call", caller, caller_name,
                    part_list("started", call_id, [(caller, caller_name, None)]))
        history.expected["outgoing" if outgoing else "incoming"] += 1
        if call_type not in (1, 2):
            continue  # a call whose end the export lacks: started only
        if duration == 0 and not outgoing:
            history.add(conv, when + rng.randint(5, 40), "Event/Call", other, name,
                        part_list("missed", call_id, [(other_part, name, None)]))
            continue
        parts = [(OWN_IDENTITY, OWN_NAME, duration + rng.random() * 0.99), (other_part, name, duration + 0.5)]
        if group:
            parts.append((identities[rng.choice(CONTACTS)[0]], "Guest", duration * rng.random()))
        history.add(conv, when + duration + 1, "Event/Call", rng.choice([OWN_IDENTITY, other]), None,
                    part_list("ended", call_id, parts))


def export_files(rng, history, args, people):
    identities = people.identities
    for index, row in enumerate(generate_transfers(rng, args.transfers)):
        row_id, transfer_type, handle, name, _, start, _, _, file_name, size = row
        when = start - FIRST_TIME + EXPORT_BASE_TIME
        conv = people.dialog(handle)
        send = transfer_type == 2
        sender, sender_name = (OWN_IDENTITY, OWN_NAME) if send else (identities[handle], name)
        file_type = FILE_TYPES[index % len(FILE_TYPES)]
        doc_id = "0-weu-d%d-%016x" % (index % 7, rng.getrandbits(64))
        escaped = file_name.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;")
        count = 1
        if file_type == "RichText/Files":
            count = 2 if index % 4 == 0 else 1
            content = "<files alt=\"\">" + "".join(
                "<file size=\"%s\" index=\"%d\" tid=\"0\" url=\"https://files.example/%s/%d\">%s</file>" %
                (size, i, doc_id, i, escaped) for i in range(count)) + "</files>"
        elif file_type == "RichText/UriObject" and index % 2 == 0:
            content = ("<URIObject uri=\"https://api.example/v1/objects/%s\" url_thumbnail=\"x\""
                       " type=\"Picture.1\""
                       " doc_id=\"%s\" width=\"640\" height=\"480\">To view this shared photo, go to: x"
                       "<meta type=\"photo\" originalName=\"%s\"/></URIObject>" % (doc_id, doc_id, escaped))
        else:
            content = ("<URIObject uri=\"https://api.example/v1/objects/%s\" type=\"File.1\" doc_id=\"%s\">"
                       "To view this file, go to: <a href=\"https://login.example/%s\">link</a>"
                       "<OriginalName v=\"%s\"/><FileSize v=\"%s\"/></URIObject>" %
                       (doc_id, doc_id, doc_id, escaped, size))
        history.add(conv, when, file_type, sender, sender_name, content)
        history.expected["send" if send else "receive"] += count
        if index % 25 == 0 and len(history.media) < 200:
            extension = file_name.rsplit(".", 1)[-1] if "." in file_name else "bin"
            history.media.append(("media/%s.1.%s" % (doc_id, extension), b"demo file %d\n" % index))
            description = {"filename": file_name, "contents": "media/%s.1.%s" % (doc_id, extension)}
            history.media.append(("media/%s.json" % doc_id,
                                  json.dumps(description, ensure_ascii=False).encode("utf-8")))


def write_messages_json(out, history):
    out.write(('{"userId": %s, "exportDate": "2024-01-02T10:20", "conversations": [' %
               json.dumps(OWN_IDENTITY)).encode("utf-8"))
    for number, conv_id in enumerate(history.order):
        conv = history.conversations[conv_id]
        # Each message list runs newest first.
        messages = sorted(conv["messages"], key=lambda m: (m[0], m[1]), reverse=True)
        head = {"id": conv["id"], "displayName": conv["displayName"], "version": 1700000000000.0,
                "properties": {"conversationblocked": False, "lastimreceivedtime":
                               messages[0][2]["originalarrivaltime"] if messages else None},
                "threadProperties": conv["threadProperties"]}
        prefix = "," if number else ""
        # Some conversations give their id and name only after their messages.
        late = number % 5 == 3
        head_text = json.dumps(head, ensure_ascii=False)[1:-1]
        out.write((prefix + "{" + ("" if late else head_text + ", ") + '"MessageList": [').encode("utf-8"))
        for index, (_, _, message) in enumerate(messages):
            out.write(((", " if index else "") + json.dumps(message, ensure_ascii=False)).encode("utf-8"))
        out.write(("]" + (", " + head_text if late else "") + "}").encode("utf-8"))
    out.write(b"]}")


def tiny_png(width=16, height=16):
    """A real little PNG picture: a diagonal gradient, written with the standard library only."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"".join(bytes((x * 16, y * 16, 160)) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


TEAMS_NAME = "teams_export.tar"


def write_teams_archive(folder, history, repeated):
    """The export of the successor's free edition: HTML and plain messages, a picture, a video with
    its poster, a voice message with its transcript, a file kept on cloud storage (only its name),
    call logs, placeholder senders, and one message the other archive also holds (shown once)."""
    alice = "8:alice.wong"
    group = "19:teamsdemo0001@thread.skype"
    when = EXPORT_BASE_TIME + 86400 * 30
    expected = {"chat": 0, "incoming": 0, "outgoing": 0, "send": 0, "receive": 0, "unknown": 0}
    conversations = []
    media = []

    def message(conv_id, seconds, message_type, sender, name, content, properties=None, references=None):
        stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds)) + ".000Z"
        return {"id": str(seconds * 1000), "displayName": name, "originalarrivaltime": stamp,
                "messagetype": message_type, "version": float(seconds * 1000), "content": content,
                "conversationid": conv_id, "from": sender, "properties": properties,
                "amsreferences": references}

    def img(doc_id):
        return ("<img src=\"https://eu-api.asm.skype.com/v1/objects/%s/views/imgo\" width=\"16\" height=\"16\""
                " itemtype=\"http://schema.skype.com/AMSImage\" id=\"x_%s\">" % (doc_id, doc_id))

    pic, video, voice = "0-neu-d1-7e4a5c0ffee00001", "0-neu-d2-7e4a5c0ffee00002", "0-neu-d3-7e4a5c0ffee00003"
    dialog = [
        message(alice, when, "RichText/Html", alice, "Alice Wong", "<p>Hi from <b>Teams</b>!</p>"),
        message(alice, when + 60, "Text", OWN_IDENTITY, OWN_NAME, "plain text reply"),
        message(alice, when + 120, "RichText/Html", alice, "Alice Wong", "<p>a picture: " + img(pic) + "</p>",
                None, [pic]),
        message(alice, when + 180, "RichText/Media_Video", OWN_IDENTITY, OWN_NAME,
                "<URIObject uri=\"https://eu-api.asm.skype.com/v1/objects/%s\" type=\"Video.1/Message.1\""
                " doc_id=\"%s\">video<OriginalName v=\"holiday.mp4\"/><FileSize v=\"24\"/></URIObject>"
                % (video, video)),
        message(alice, when + 240, "RichText/Media_AudioMsg", alice, "Alice Wong",
                "<URIObject uri=\"https://eu-api.asm.skype.com/v1/objects/%s\" type=\"Audio.1/Message.1\""
                " doc_id=\"%s\">voice<OriginalName v=\"voice message.m4a\"/></URIObject>" % (voice, voice)),
        message(alice, when + 300, "RichText/Html", OWN_IDENTITY, OWN_NAME, "<p>the plan</p>",
                {"files": json.dumps([{"fileName": "plan.docx", "fileType": "docx",
                                       "fileInfo": {"shareUrl": "https://cloud.example/plan.docx"}}])}),
    ]
    dialog.append(dict(repeated))
    expected["chat"] += 4  # two texts, and the texts beside the picture and beside the cloud file
    expected["receive"] += 2
    expected["send"] += 2
    media += [("media/%s.1.png" % pic, tiny_png()), ("media/%s.1.mp4" % video, b"demo video bytes 000000"),
              ("media/%s.2.jpeg" % video, b"\xff\xd8\xff\xe0 demo poster"),
              ("media/%s.1.m4a" % voice, b"demo voice bytes"),
              ("media/%s.3.vtt" % voice, b"WEBVTT\n\n00:00.000 --> 00:02.000\nSee you at noon.\n")]
    conversations.append({"id": alice, "displayName": "Alice Wong", "threadProperties": None,
                          "messages": dialog})
    grouped = [
        message(group, when + 400, "RichText/Html", "Unknown User", "Unknown User", "<p>who am I?</p>"),
        message(group, when + 460, "RichText/Html", "Unknown User", "Unknown User", "<p>another one</p>"),
        message(group, when + 520, "Text", "Export Owner", "Export Owner", "owner's words"),
        message(group, when + 580, "RichText/Html", None, None, "<p>no sender at all</p>"),
    ]
    expected["chat"] += 4
    conversations.append({"id": group, "displayName": "Teams demo group",
                          "threadProperties": {"membercount": 3, "topic": "Teams demo group",
                                               "members": json.dumps(["8:alice.wong", OWN_IDENTITY])},
                          "messages": grouped})

    def call_log(seconds, direction, state, connected, length, other):
        start = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds)) + ".000Z"
        connect = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds + 5)) + ".000Z"
        end = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds + 5 + length)) + ".000Z"
        mine = direction == "outgoing"
        log = {"startTime": start, "connectTime": connect if connected else None, "endTime": end,
               "callDirection": direction, "callType": "twoParty", "callState": state,
               "originator": OWN_IDENTITY if mine else other, "target": other if mine else OWN_IDENTITY,
               "originatorParticipant": {"id": OWN_IDENTITY if mine else other,
                                         "displayName": OWN_NAME if mine else "Alice Wong"},
               "targetParticipant": {"id": other if mine else OWN_IDENTITY,
                                     "displayName": "Alice Wong" if mine else OWN_NAME}}
        return message("48:calllogs", seconds, "Text", OWN_IDENTITY if mine else other, None,
                       "Call Logs for Call %08x-0000-4000-8000-%012x" % (seconds, seconds),
                       {"callLog": json.dumps(log)})
    logs = [call_log(when + 700, "incoming", "accepted", True, 95, alice),
            call_log(when + 900, "outgoing", "accepted", True, 600, alice),
            call_log(when + 1200, "incoming", "missed", False, 0, alice)]
    expected["incoming"] += 2
    expected["outgoing"] += 1
    conversations.append({"id": "48:calllogs", "displayName": None, "threadProperties": None, "messages": logs})

    document = {"userId": OWN_IDENTITY, "exportDate": "2025-05-05T10:20",
                "conversations": [{"id": c["id"], "displayName": c["displayName"], "version": 1700000000000.0,
                                   "properties": {}, "threadProperties": c["threadProperties"],
                                   "MessageList": list(reversed(c["messages"]))} for c in conversations]}
    messages_json = json.dumps(document, ensure_ascii=False).encode("utf-8")
    invites = b'{"invites": []}'
    path = os.path.join(folder, TEAMS_NAME)
    with tarfile.open(path, "w", format=tarfile.USTAR_FORMAT) as tar:
        for member_name, data in [("messages.json", messages_json), ("invites.json", invites)] + media:
            member = tarfile.TarInfo(member_name)
            member.size = len(data)
            member.mtime = EXPORT_BASE_TIME
            member.mode = 0o644
            tar.addfile(member, io.BytesIO(data))
    for kind, count in expected.items():
        history.expected[kind] += count
    return path


def write_teams_bench(folder, rng, args):
    """A Teams export for the load benchmark: --messages HTML chat messages and --teams-bench
    picture messages, and one stored picture per picture message (none with --no-media-members).
    The pictures are 20 KB to 1 MB each, written as holes of a sparse file: the reader only walks
    their headers, and the archive passes 4 GiB as real ones with media do."""
    pictures = args.teams_bench
    total = args.messages + pictures
    conv_count = 50
    doc_ids = ["0-neu-d%d-%016x" % (i % 9, rng.getrandbits(64)) for i in range(pictures)]
    staging = os.path.join(folder, "teams-bench.messages.json")
    with open(staging, "w", encoding="utf-8") as out:
        out.write('{"userId": %s, "exportDate": "2025-05-05T10:20", "conversations": [' % json.dumps(OWN_IDENTITY))
        for conv in range(conv_count):
            conv_id = "19:bench%04d@thread.skype" % conv
            out.write((", " if conv else "") + '{"id": "%s", "displayName": "Bench %d", "threadProperties": null,'
                      ' "MessageList": [' % (conv_id, conv))
            first = True
            for index in range(total - 1 - conv, -1, -conv_count):
                seconds = EXPORT_BASE_TIME + index * 37
                sender = OWN_IDENTITY if index % 3 == 0 else "8:live:.cid.%012x" % (index % 40)
                if index % (total // max(pictures, 1) or 1) == 0 and index // (total // max(pictures, 1) or 1) < pictures:
                    doc_id = doc_ids[index // (total // max(pictures, 1) or 1)]
                    content = ("<p><img src=\"https://eu-api.asm.skype.com/v1/objects/%s/views/imgo\""
                               " itemtype=\"http://schema.skype.com/AMSImage\" width=\"640\" height=\"480\"></p>"
                               % doc_id)
                    references = [doc_id]
                else:
                    content = "<p>%s</p>" % PLAIN_TEXTS[index % len(PLAIN_TEXTS)]
                    references = None
                message = {"id": str(seconds * 1000 + index % 1000), "displayName": None,
                           "originalarrivaltime": time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds)) + ".000Z",
                           "messagetype": "RichText/Html", "version": float(seconds * 1000), "content": content,
                           "conversationid": conv_id, "from": sender, "properties": None,
                           "amsreferences": references}
                out.write(("" if first else ", ") + json.dumps(message, ensure_ascii=False))
                first = False
            out.write("]}")
        out.write("]}")
    path = os.path.join(folder, TEAMS_NAME)

    def header(name, size):
        member = tarfile.TarInfo(name)
        member.size = size
        member.mtime = EXPORT_BASE_TIME
        member.mode = 0o644
        return member.tobuf(tarfile.USTAR_FORMAT)

    with open(path, "wb") as out:
        size = os.path.getsize(staging)
        out.write(header("messages.json", size))
        with open(staging, "rb") as data:
            while True:
                piece = data.read(1 << 20)
                if not piece:
                    break
                out.write(piece)
        out.write(b"\0" * (-size % 512))
        if not args.no_media_members:
            for doc_id in doc_ids:
                size = rng.randrange(20000, 1000000)
                out.write(header("media/%s.1.jpg" % doc_id, size))
                out.seek(size + (-size % 512), 1)
        out.write(b"\0" * 1024)
    os.remove(staging)
    return path


def write_archive(folder, rng, args):
    history = ExportHistory(rng)
    people = ExportPeople(rng, history)
    calllogs = history.conversation("48:calllogs", None, None)
    export_chat_messages(rng, history, args, people)
    export_calls(rng, history, args, people)
    export_files(rng, history, args, people)
    for i in range(2):
        history.add(calllogs, EXPORT_BASE_TIME + i * 3600, "Event/CallLog", "48:calllogs", None,
                    "{\"x\":%d}" % i)
        history.expected["unknown"] += 1

    name = "8_live_.cid.d3m0c0ffee_export.tar"
    path = os.path.join(folder, name)
    staging = path + ".messages.json"
    with open(staging, "wb") as out:
        write_messages_json(out, history)
    endpoints = json.dumps({"endpoints": [{"id": "{00000000-0000-0000-0000-000000000001}"}]}).encode("utf-8")

    def info(member_name, size):
        member = tarfile.TarInfo(member_name)
        member.size = size
        member.mtime = EXPORT_BASE_TIME
        member.mode = 0o644
        return member

    with tarfile.open(path, "w", format=tarfile.USTAR_FORMAT) as tar:
        tar.addfile(info("endpoints.json", len(endpoints)), io.BytesIO(endpoints))
        with open(staging, "rb") as data:
            tar.addfile(info("messages.json", os.path.getsize(staging)), data)
        for member_name, data in history.media:
            tar.addfile(info(member_name, len(data)), io.BytesIO(data))
    os.remove(staging)
    # A chat message both exports hold: the same conversation and message id.
    repeated = None
    for conv_id in history.order:
        for _, _, message in history.conversations[conv_id]["messages"]:
            if conv_id == "8:alice.wong" and message["messagetype"] == "RichText" and not repeated:
                repeated = message
    teams = write_teams_archive(folder, history, repeated or {})
    kinds = [{"incoming": history.expected["incoming"], "outgoing": history.expected["outgoing"]},
             {"send": history.expected["send"], "receive": history.expected["receive"]},
             {"chat": history.expected["chat"]}]
    if args.expect:
        with open(args.expect, "w") as out:
            for kind, count in history.expected.items():
                out.write("%s %d\n" % (kind, count))
    return [path, teams], kinds, history.expected


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--out", help="profile folder to write (created when missing)")
    where.add_argument("--wine-prefix", help="write into Skype/<profile> of this Wine prefix's user")
    parser.add_argument("--profile", default=OWN_HANDLE, help="profile folder name with --wine-prefix")
    parser.add_argument("--format", choices=["db", "dbb"], default="db")
    parser.add_argument("--archive", action="store_true",
                        help="write the history as the client's data-export archive instead")
    parser.add_argument("--teams-bench", type=int, metavar="N",
                        help="write only a Teams export of --messages chat messages and N pictures, each "
                             "with its stored member (for the load benchmark)")
    parser.add_argument("--no-media-members", action="store_true",
                        help="with --teams-bench: the same messages.json without the media members")
    parser.add_argument("--expect", help="with --archive: write the entries to show per kind to this file")
    parser.add_argument("--seed", type=int, default=SEED, help="random seed (default %d)" % SEED)
    parser.add_argument("--messages", type=int, default=500, help="chat messages shown (default 500)")
    parser.add_argument("--calls", type=int, default=60, help="call rows (default 60)")
    parser.add_argument("--transfers", type=int, default=40, help="file transfers (default 40)")
    parser.add_argument("--system-every", type=int, default=50,
                        help="every n-th message row is a system message (0: none; default 50)")
    args = parser.parse_args()
    if min(args.messages, args.calls, args.transfers, args.system_every) < 0 or args.system_every == 1:
        parser.error("counts must not be negative, and --system-every must not be 1")

    folder = args.out or wine_profile_folder(args.wine_prefix, args.profile)
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(args.seed)
    started = time.perf_counter()
    expected = None
    if args.teams_bench is not None:
        path = write_teams_bench(folder, rng, args)
        print("profile: %s\n  %s (%d bytes)" % (folder, os.path.basename(path), os.path.getsize(path)))
        print("written in %.2f s" % (time.perf_counter() - started))
        return 0
    if args.archive:
        files, kinds, expected = write_archive(folder, rng, args)
    elif args.format == "db":
        files, kinds = write_database(folder, rng, args)
    else:
        files, kinds = write_dbb_files(folder, rng, args)
    elapsed = time.perf_counter() - started

    calls, transfers, messages = kinds
    print("profile: %s" % folder)
    for path in files:
        print("  %s (%d bytes)" % (os.path.basename(path), os.path.getsize(path)))
    if expected is not None:
        print("archive entries: %d chat messages, %d incoming and %d outgoing calls, %d sent and %d received"
              " files (plus %d messages of unknown types, not shown)" %
              (expected["chat"], expected["incoming"], expected["outgoing"], expected["send"],
               expected["receive"], expected["unknown"]))
        print("written in %.2f s" % (time.perf_counter() - started))
        return 0
    print("calls: %d (incoming %d, outgoing %d, unknown direction %d)" %
          (args.calls, calls.get("incoming", 0), calls.get("outgoing", 0), calls.get("unknown", 0)))
    print("transfers: %d (send %d, receive %d)" % (args.transfers, transfers.get("send", 0), transfers.get("receive", 0)))
    print("chat messages: %d (plus %d system messages not shown)" % (messages.get("chat", 0), messages.get("system", 0)))
    print("written in %.2f s" % elapsed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
