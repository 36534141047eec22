// A small reader of a Windows executable's headers, exports, imports and resources,
// straight from the file's bytes, so that tests see the module as the system's loader
// and Explorer do. No platform calls.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A resource type, name or language: a number, or a name when name is not empty.
struct ResourceKey {
  uint32_t number = 0;
  std::string name;
  bool operator==(const ResourceKey& other) const = default;
};

struct PeResource {
  ResourceKey type;
  ResourceKey name;
  uint16_t language = 0;
  std::string bytes;
};

struct PeImage {
  std::string error;  // empty when the whole file could be read
  uint16_t machine = 0;
  uint16_t characteristics = 0;
  uint16_t optionalHeaderMagic = 0;
  uint16_t subsystem = 0;
  uint16_t dllCharacteristics = 0;
  uint32_t relocationsSize = 0;  // bytes of the base relocation table
  uint32_t exportedFunctionCount = 0;
  std::vector<std::string> exportNames;
  std::vector<std::string> importedLibraries;  // ordinary and delay-loaded
  std::vector<PeResource> resources;
};

PeImage ReadPeImage(const std::string& bytes);

// The resource of that type and name in any language, or null.
const PeResource* ResourceNamed(const PeImage& image, const ResourceKey& type, const ResourceKey& name);

// String id from its table block (resource type 6): the text, "" when absent.
std::string StringFromTable(const PeImage& image, uint16_t id);

// An icon group's entries (resource type 14).
struct IconEntry {
  int width = 0, height = 0, colorCount = 0, planes = 0, bitCount = 0;
  uint16_t iconId = 0;
};
std::vector<IconEntry> IconGroupEntries(const std::string& bytes);

// The header of an icon image (resource type 3), a BITMAPINFOHEADER.
struct IconImageHeader {
  int width = 0, height = 0, bitCount = 0;
};
IconImageHeader IconImageHeaderOf(const std::string& bytes);

// The header of a classic dialog template (DLGTEMPLATE, resource type 5).
struct DialogHeader {
  bool extended = false;  // a DLGTEMPLATEEX, whose header this reader leaves unread
  uint32_t style = 0, extendedStyle = 0;
  int controlCount = 0, x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  int fontPoints = 0;
  std::string fontName;
};
DialogHeader DialogHeaderOf(const std::string& bytes);

// A version resource (resource type 16): the fixed versions and the strings of every table.
struct VersionInfo {
  bool valid = false;
  uint32_t fileVersionHigh = 0, fileVersionLow = 0;
  uint32_t productVersionHigh = 0, productVersionLow = 0;
  std::map<std::string, std::string> strings;  // key "040904B0/FileDescription"
  std::vector<uint32_t> translations;          // language in the low word, code page in the high
};
VersionInfo VersionInfoOf(const std::string& bytes);
