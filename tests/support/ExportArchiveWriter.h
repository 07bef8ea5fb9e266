// Builds synthetic data exports for tests: messages.json text from small message records, tar
// archives with correct ustar headers, and an in-memory file for the archive reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logs/ExportArchive.h"

// A JSON string literal of the text; nullptr gives null.
std::string JsonText(const char* text);

// One message object. Null texts are written as JSON null; extra is appended raw (",\"k\":1").
struct JsonMessage {
    const char* type = "RichText";
    const char* from = "8:live:.cid.aa";
    const char* time = "2024-01-01T09:00:00.123Z";
    const char* content = "hello";
    const char* conversation = "8:live:.cid.aa";
    const char* displayName = "Alice";
    const char* id = "1700000000123";
    std::string properties = "null";
    std::string extra;
};
std::string MessageJson(const JsonMessage& message);

// A conversation object; threadProperties is raw JSON ("null" for a one-to-one chat).
std::string ConversationJson(const char* id, const char* displayName,
                             const std::vector<std::string>& messages,
                             const std::string& threadProperties = "null");
// The whole document.
std::string ExportJson(const char* userId, const std::vector<std::string>& conversations);

// Call content: <partlist type="…" callId="…"> with one part per duration text (none: no part).
std::string CallContent(const char* phase, const char* callId, const std::vector<const char*>& durations);

struct TarMember {
    std::string name;
    std::string data;
    char type = '0';
};
// One 512-byte ustar header with a correct checksum.
std::string TarHeaderBlock(const std::string& name, uint64_t size, char type = '0');
// Headers, data padded to whole blocks, and the two zero blocks that end an archive.
std::string TarArchive(const std::vector<TarMember>& members);

// The bytes of a string as a file that the archive reader can read.
class MemoryArchiveFile : public ArchiveFile {
  public:
    explicit MemoryArchiveFile(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t size) override;

  private:
    std::string bytes_;
};
