// Builds version resources of chosen shapes and puts them into a copy of this test program, so
// ReadVersionInfo can be tried on string tables and translation lists the program itself lacks.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct VersionTable {
    std::wstring key; // e.g. "080404B0"
    std::vector<std::pair<std::wstring, std::wstring>> values;
};

struct VersionResource {
    std::vector<VersionTable> tables;
    // (language, code page) pairs of "\VarFileInfo\Translation"; none: no VarFileInfo block.
    std::vector<std::pair<unsigned short, unsigned short>> translations;
};

// The binary VS_VERSIONINFO block.
std::string BuildVersionBlock(const VersionResource& resource);
// Copies this test program to path, replacing all its resources by the block (none when empty).
bool WriteProgramWithVersion(const std::wstring& path, const std::string& block);
