/*
 * Turns the bytes of a 32-bit PE file, or of one resource taken from it, into plain structures.
 * Reads go through Bytes, whose ok flag stays off once a read has missed, so a caller can read on
 * through zeros and test ok once at the end. ReadPeImage takes the headers first and the section
 * table next, because the exports, imports and resources are given as addresses that only the
 * sections can turn into file offsets. The functions for strings, icons, dialogs and versions each
 * start a Bytes of their own over one resource, so their offsets count from its first byte.
 */
#include "pe_image.h"

namespace {

// Little-endian reads that turn ok off, and give zero, past the end of the bytes.
struct Bytes {
  // A reference, not a copy: the string must outlive the reader.
  const std::string& data;
  bool ok = true;

  bool Has(size_t at, size_t count) {
    // Compares count with what is left after at, since at + count could wrap around for a huge
    // value from the file.
    if (at <= data.size() && count <= data.size() - at) return true;
    ok = false;
    return false;
  }
  uint32_t Number(size_t at, size_t size) {
    if (!Has(at, size)) return 0;
    uint32_t value = 0;
    // Runs from the highest byte down: 4D 5A gives 0x5A, then 0x5A4D. The cast keeps bytes from
    // 0x80 up from being sign-extended.
    for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
  }
  uint8_t U8(size_t at) { return static_cast<uint8_t>(Number(at, 1)); }
  uint16_t U16(size_t at) { return static_cast<uint16_t>(Number(at, 2)); }
  uint32_t U32(size_t at) { return Number(at, 4); }
  int16_t I16(size_t at) { return static_cast<int16_t>(U16(at)); }
  int32_t I32(size_t at) { return static_cast<int32_t>(U32(at)); }

  // A zero-terminated 8-bit text of at most limit characters.
  std::string Text(size_t at, size_t limit = 512) {
    std::string text;
    // Has comes before the indexing. A text that meets the end of the data without a zero turns ok
    // off; one cut at limit does not.
    for (size_t i = 0; i < limit && Has(at + i, 1) && data[at + i] != '\0'; ++i) text += data[at + i];
    return text;
  }
  // count UTF-16 units; anything beyond ASCII becomes '?', which no test expects.
  std::string Wide(size_t at, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && ok; ++i) {
      uint16_t unit = U16(at + 2 * i);
      text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
  }
  // A zero-terminated UTF-16 text; end receives the offset just past its terminator.
  std::string WideText(size_t at, size_t* end) {
    std::string text;
    size_t i = at;
    // A failed read gives zero and so ends the text as a terminator would; only ok tells the two
    // apart.
    for (uint16_t unit; ok && (unit = U16(i)) != 0; i += 2) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    *end = i + 2;
    return text;
  }
};

// Adds 3 and clears the two low bits: 5 becomes 8, and 8 stays 8.
size_t AlignTo4(size_t at) { return (at + 3) & ~static_cast<size_t>(3); }

struct Section {
  uint32_t virtualAddress, rawSize, rawOffset;
};

struct Layout {
  std::vector<Section> sections;
  // The file offset of an address in the loaded image, or 0 when no section's file bytes hold it.
  size_t Offset(uint32_t rva) const {
    // With a section at 0x1000 whose bytes start at 0x400 in the file, 0x1010 gives 0x410. The
    // subtraction is made only once rva is known not to be smaller, so it cannot wrap.
    for (const Section& s : sections)
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) return s.rawOffset + (rva - s.virtualAddress);
    return 0;
  }
};

// The file offset of an address, which must be in some section's file bytes.
size_t OffsetOf(Bytes& bytes, const Layout& layout, uint32_t rva) {
  size_t at = layout.Offset(rva);
  if (!at) bytes.ok = false;
  return at;
}

std::string TextAtAddress(Bytes& bytes, const Layout& layout, uint32_t rva) {
  size_t at = OffsetOf(bytes, layout, rva);
  return at ? bytes.Text(at) : "";
}

const int ExportDirectory = 0, ImportDirectory = 1, ResourceDirectory = 2, RelocationDirectory = 5,
          DelayImportDirectory = 13;

void ReadExports(Bytes& bytes, const Layout& layout, uint32_t rva, PeImage& image) {
  size_t at = OffsetOf(bytes, layout, rva);
  if (!at) return;
  image.exportedFunctionCount = bytes.U32(at + 20);
  uint32_t nameCount = bytes.U32(at + 24);
  size_t names = OffsetOf(bytes, layout, bytes.U32(at + 32));
  // nameCount is whatever the file says; testing ok ends the loop at the first read that misses.
  for (uint32_t i = 0; i < nameCount && bytes.ok; ++i)
    image.exportNames.push_back(TextAtAddress(bytes, layout, bytes.U32(names + 4 * i)));
}

void ReadImports(Bytes& bytes, const Layout& layout, uint32_t rva, PeImage& image) {
  size_t at = OffsetOf(bytes, layout, rva);
  if (!at) return;
  // Descriptors are 20 bytes each and have no count: one of zeros ends them. Past the end of the
  // data the reads give zeros too, but then ok is off.
  for (; bytes.ok; at += 20) {
    uint32_t lookup = bytes.U32(at), name = bytes.U32(at + 12), addresses = bytes.U32(at + 16);
    if (!lookup && !name && !addresses) return;
    image.importedLibraries.push_back(TextAtAddress(bytes, layout, name));
  }
}

void ReadDelayImports(Bytes& bytes, const Layout& layout, uint32_t rva, PeImage& image) {
  size_t at = OffsetOf(bytes, layout, rva);
  if (!at) return;
  // Delay-load descriptors are 32 bytes each and end at a zero name address. Their names join the
  // same list as the ordinary imports.
  for (uint32_t name; bytes.ok && (name = bytes.U32(at + 4)) != 0; at += 32)
    image.importedLibraries.push_back(TextAtAddress(bytes, layout, name));
}

// The resource tree has three levels: type, name, language.
void ReadResourceDirectory(Bytes& bytes, const Layout& layout, size_t base, size_t directory, int level,
                           const PeResource& path, PeImage& image) {
  // Named entries come first and numbered ones directly after them, so one loop over the sum
  // covers both.
  size_t count = size_t{bytes.U16(directory + 12)} + bytes.U16(directory + 14);
  for (size_t i = 0; i < count && bytes.ok; ++i) {
    size_t entry = directory + 16 + 8 * i;
    uint32_t id = bytes.U32(entry), target = bytes.U32(entry + 4);
    ResourceKey key;
    // The high bit marks a name: 0x80000120 is a length and UTF-16 text at base + 0x120. Such
    // offsets count from the root directory, not from the current one.
    if (id & 0x80000000u) {
      size_t name = base + (id & 0x7FFFFFFFu);
      key.name = bytes.Wide(name + 2, bytes.U16(name));
    } else {
      key.number = id;
    }
    // A copy for each entry, so that one entry's key does not reach its siblings.
    PeResource next = path;
    if (level == 0) next.type = key;
    if (level == 1) next.name = key;
    if (level == 2) next.language = static_cast<uint16_t>(key.number);
    bool isDirectory = (target & 0x80000000u) != 0;
    // Directories must be at levels 0 and 1 and data at level 2. This also bounds the recursion
    // when an offset points back to an earlier directory.
    if (isDirectory != (level < 2)) {
      bytes.ok = false;
      return;
    }
    if (isDirectory) {
      ReadResourceDirectory(bytes, layout, base, base + (target & 0x7FFFFFFFu), level + 1, next, image);
      continue;
    }
    // Unlike the offsets within the tree, the data's place is an address in the loaded image and
    // has to go through the sections.
    size_t data = OffsetOf(bytes, layout, bytes.U32(base + target));
    uint32_t size = bytes.U32(base + target + 4);
    // Tested before substr, which would throw for a start past the end and silently shorten a size
    // that is too large.
    if (!data || !bytes.Has(data, size)) {
      bytes.ok = false;
      return;
    }
    next.bytes = bytes.data.substr(data, size);
    image.resources.push_back(next);
  }
}

}  // namespace

PeImage ReadPeImage(const std::string& data) {
  PeImage image;
  Bytes bytes{data};
  if (bytes.U16(0) != 0x5A4D) {
    image.error = "no MZ header";
    return image;
  }
  size_t nt = bytes.U32(0x3C);
  if (bytes.U32(nt) != 0x00004550) {
    image.error = "no PE signature";
    return image;
  }
  // The file header follows the 4-byte signature and is 20 bytes long, which puts the optional
  // header at nt + 24.
  size_t file = nt + 4, optional = nt + 24;
  image.machine = bytes.U16(file);
  image.characteristics = bytes.U16(file + 18);
  image.optionalHeaderMagic = bytes.U16(optional);
  // The directory count at 92 and the table at 96 are the places of the 32-bit layout; the 64-bit
  // one has them further on.
  if (image.optionalHeaderMagic != 0x10B) {
    image.error = "not a 32-bit image";
    return image;
  }
  image.subsystem = bytes.U16(optional + 68);
  image.dllCharacteristics = bytes.U16(optional + 70);
  uint32_t directoryCount = bytes.U32(optional + 92);
  // Gives the address and size of one directory, both zero when the header has fewer entries. Each
  // entry is 8 bytes, so index 13 is at 96 + 104 = 200.
  auto directory = [&](int index, uint32_t* size) -> uint32_t {
    if (static_cast<uint32_t>(index) >= directoryCount) return *size = 0;
    *size = bytes.U32(optional + 96 + 8 * index + 4);
    return bytes.U32(optional + 96 + 8 * index);
  };

  Layout layout;
  // The optional header's length is taken from the file header, as the section table starts right
  // after it.
  size_t sections = optional + bytes.U16(file + 16);
  for (unsigned i = 0; i < bytes.U16(file + 2) && bytes.ok; ++i) {
    size_t at = sections + 40 * i;
    layout.sections.push_back({bytes.U32(at + 12), bytes.U32(at + 16), bytes.U32(at + 20)});
  }

  uint32_t size = 0;
  uint32_t rva = directory(ExportDirectory, &size);
  if (rva) ReadExports(bytes, layout, rva, image);
  if ((rva = directory(ImportDirectory, &size)) != 0) ReadImports(bytes, layout, rva, image);
  if ((rva = directory(DelayImportDirectory, &size)) != 0) ReadDelayImports(bytes, layout, rva, image);
  directory(RelocationDirectory, &image.relocationsSize);
  if ((rva = directory(ResourceDirectory, &size)) != 0) {
    size_t base = OffsetOf(bytes, layout, rva);
    if (base) ReadResourceDirectory(bytes, layout, base, base, 0, PeResource{}, image);
  }
  // Stands for every cause that turned ok off, including an address in no section. What was read
  // before stays in the image.
  if (!bytes.ok) image.error = "a table runs past the end of the file";
  return image;
}

const PeResource* ResourceNamed(const PeImage& image, const ResourceKey& type, const ResourceKey& name) {
  // The first match wins when there are several languages. The pointer is into image.resources and
  // lasts only as long as that vector is unchanged.
  for (const PeResource& resource : image.resources)
    if (resource.type == type && resource.name == name) return &resource;
  return nullptr;
}

std::string StringFromTable(const PeImage& image, uint16_t id) {
  // Strings come in blocks of sixteen, each a length and that many UTF-16 units.
  const PeResource* block = ResourceNamed(image, {6, ""}, {static_cast<uint32_t>(id / 16 + 1), ""});
  if (!block) return "";
  Bytes bytes{block->bytes};
  size_t at = 0;
  // Id 35 is in block 35 / 16 + 1 = 3 at place 35 % 16 = 3, so three strings are stepped over. An
  // empty place still takes the two bytes of its length.
  for (int i = 0; i < id % 16 && bytes.ok; ++i) at += 2 + 2 * size_t{bytes.U16(at)};
  std::string text = bytes.Wide(at + 2, bytes.U16(at));
  return bytes.ok ? text : "";
}

std::vector<IconEntry> IconGroupEntries(const std::string& data) {
  Bytes bytes{data};
  std::vector<IconEntry> entries;
  if (bytes.U16(0) != 0 || bytes.U16(2) != 1) return entries;
  for (unsigned i = 0, count = bytes.U16(4); i < count && bytes.ok; ++i) {
    // Entries are 14 bytes here, not the 16 of an .ico file, because they end in a 2-byte resource
    // id instead of a 4-byte offset.
    size_t at = 6 + 14 * i;
    IconEntry entry;
    // A byte cannot hold 256, so the format writes it as zero.
    entry.width = bytes.U8(at) ? bytes.U8(at) : 256;
    entry.height = bytes.U8(at + 1) ? bytes.U8(at + 1) : 256;
    entry.colorCount = bytes.U8(at + 2);
    entry.planes = bytes.U16(at + 4);
    entry.bitCount = bytes.U16(at + 6);
    entry.iconId = bytes.U16(at + 12);
    if (bytes.ok) entries.push_back(entry);
  }
  return entries;
}

IconImageHeader IconImageHeaderOf(const std::string& data) {
  Bytes bytes{data};
  IconImageHeader header;
  // 40 is the size of a BITMAPINFOHEADER. Icon data that starts otherwise, such as a PNG, gives a
  // header of zeros.
  if (bytes.U32(0) != 40) return header;
  header.width = bytes.I32(4);
  // Left as stored: an icon's height counts the colour rows and the mask rows, so 32 pixels are
  // given as 64.
  header.height = bytes.I32(8);
  header.bitCount = bytes.U16(14);
  return bytes.ok ? header : IconImageHeader{};
}

// A menu or class field: nothing, an ordinal, or a text.
static size_t SkipNameOrOrdinal(Bytes& bytes, size_t at) {
  uint16_t first = bytes.U16(at);
  if (first == 0) return at + 2;
  if (first == 0xFFFF) return at + 4;
  size_t end = at;
  bytes.WideText(at, &end);
  return end;
}

DialogHeader DialogHeaderOf(const std::string& data) {
  Bytes bytes{data};
  DialogHeader header;
  // In an ordinary template these four bytes are the style, so both words must match.
  header.extended = bytes.U16(0) == 1 && bytes.U16(2) == 0xFFFF;
  size_t at = 0;
  if (header.extended) {
    header.extendedStyle = bytes.U32(8);
    header.style = bytes.U32(12);
    at = 16;
  } else {
    header.style = bytes.U32(0);
    header.extendedStyle = bytes.U32(4);
    at = 8;
  }
  header.controlCount = bytes.U16(at);
  header.x = bytes.I16(at + 2);
  header.y = bytes.I16(at + 4);
  header.width = bytes.I16(at + 6);
  header.height = bytes.I16(at + 8);
  at = SkipNameOrOrdinal(bytes, at + 10);  // menu
  at = SkipNameOrOrdinal(bytes, at);       // class
  header.caption = bytes.WideText(at, &at);
  const uint32_t SetFont = 0x40;  // DS_SETFONT
  if (header.style & SetFont) {
    header.fontPoints = bytes.U16(at);
    // The extended form has weight, italic and character set between the size and the name: 2 + 2
    // + 1 + 1 = 6 bytes against 2.
    header.fontName = bytes.WideText(at + (header.extended ? 6 : 2), &at);
  }
  return bytes.ok ? header : DialogHeader{};
}

namespace {

// One node of a version resource: a length, a value length, a type, a key, a value
// and children, each part aligned to four bytes.
struct VersionNode {
  std::string key;
  // Offsets from the start of the resource, which is also what the alignment counts from.
  // valueLength stays in the stored unit: characters for text, bytes otherwise.
  size_t value = 0, valueLength = 0, children = 0, end = 0;
  bool textValue = false;
};

VersionNode ReadVersionNode(Bytes& bytes, size_t at) {
  VersionNode node;
  node.end = at + bytes.U16(at);
  node.valueLength = bytes.U16(at + 2);
  node.textValue = bytes.U16(at + 4) == 1;
  size_t afterKey = at;
  node.key = bytes.WideText(at + 6, &afterKey);
  node.value = AlignTo4(afterKey);
  node.children = AlignTo4(node.value + node.valueLength * (node.textValue ? 2 : 1));
  // A length of zero must fail here, or ForEachChild would stay on the same node for ever.
  if (node.end <= at || !bytes.Has(at, node.end - at)) bytes.ok = false;
  return node;
}

template <typename Visit>
void ForEachChild(Bytes& bytes, const VersionNode& parent, Visit visit) {
  for (size_t at = parent.children; bytes.ok && at + 6 <= parent.end;) {
    VersionNode child = ReadVersionNode(bytes, at);
    if (!bytes.ok) return;
    visit(child);
    // A node's length leaves out the padding after it: an end at 50 puts the next sibling at 52.
    at = AlignTo4(child.end);
  }
}

}  // namespace

VersionInfo VersionInfoOf(const std::string& data) {
  Bytes bytes{data};
  VersionInfo info;
  VersionNode root = ReadVersionNode(bytes, 0);
  if (!bytes.ok || root.key != "VS_VERSION_INFO" || bytes.U32(root.value) != 0xFEEF04BD) return info;
  info.fileVersionHigh = bytes.U32(root.value + 8);
  info.fileVersionLow = bytes.U32(root.value + 12);
  info.productVersionHigh = bytes.U32(root.value + 16);
  info.productVersionLow = bytes.U32(root.value + 20);
  ForEachChild(bytes, root, [&](const VersionNode& block) {
    if (block.key == "StringFileInfo") {
      ForEachChild(bytes, block, [&](const VersionNode& table) {
        ForEachChild(bytes, table, [&](const VersionNode& entry) {
          size_t end = 0;
          // An entry without a value may have no terminator either, so reading one could run into
          // the next entry.
          info.strings[table.key + "/" + entry.key] = entry.valueLength ? bytes.WideText(entry.value, &end) : "";
        });
      });
    } else if (block.key == "VarFileInfo") {
      ForEachChild(bytes, block, [&](const VersionNode& var) {
        if (var.key != "Translation") return;
        for (size_t i = 0; i + 4 <= var.valueLength; i += 4) info.translations.push_back(bytes.U32(var.value + i));
      });
    }
  });
  // When the walk fails, the strings found so far stay in info but valid is false.
  info.valid = bytes.ok;
  return info;
}
