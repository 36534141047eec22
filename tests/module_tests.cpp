// The built Verbolux.SCR read from its bytes: what the system's loader, its display
// settings and Explorer's file properties find in it.
#include "pe_image.h"
#include "resources/resource.h"
#include "support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// 0x0409 in hexadecimal, the form in which it opens the "040904B0" keys of the version strings.
const uint16_t UsEnglish = 1033;

// The RT_ constants are small numbers dressed up as string pointers. This takes the number back
// out, so that it can be compared with the one stored in the module; the pointer is never
// followed.
uint32_t TypeNumber(LPCSTR type) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type)); }

// Read and parsed once, at the first call, then shared by the tests as a constant. A failed read
// is not tried again, so each test asserts an empty error before it looks at anything else.
const PeImage& Module() {
  static const PeImage image = ReadPeImage(ReadFileBytes(BuiltModulePath()));
  return image;
}

struct ProjectVersion {
  unsigned major = 0, minor = 0, patch = 0;
};

// The version CMake's project() gives, passed to this program by the build.
ProjectVersion ProjectVersionNumbers() {
  // A wrong count is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value. The caller then goes on with zeros for the parts not read.
  ProjectVersion version;
  EXPECT_EQ(sscanf(VERBOLUX_PROJECT_VERSION, "%u.%u.%u", &version.major, &version.minor, &version.patch), 3);
  return version;
}

// The opening tags <name .../> or <name ...> in a manifest, and an attribute's value in one.
std::vector<std::string> Tags(const std::string& xml, const std::string& name) {
  // A plain text search, not an XML parser: names must be given as the manifest writes them, any
  // prefix included. Closing tags are not found, since a slash follows their bracket.
  std::vector<std::string> tags;
  for (size_t at = 0; (at = xml.find("<" + name, at)) != std::string::npos; ++at) {
    // Finding the '>' first also ensures that there is a character at after.
    size_t after = at + 1 + name.size(), end = xml.find('>', at);
    if (end == std::string::npos) break;
    // Looking for dpiAware would otherwise also find <dpiAwareness>, and ElementText would see two
    // tags where there is one.
    if (!strchr(" \t\r\n/>", xml[after])) continue;  // a longer name that begins alike
    tags.push_back(xml.substr(at, end - at + 1));
  }
  return tags;
}

// Needs a space right before the name and double quotes round the value. The space keeps a name
// from matching the end of a longer one. A missing attribute and an empty one both give "".
std::string Attribute(const std::string& tag, const std::string& name) {
  size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  // Steps over the space, the name, the equals sign and the opening quote: for version that is 7 +
  // 3 characters.
  at += name.size() + 3;
  return tag.substr(at, tag.find('"', at) - at);
}

// Gives "" unless the element occurs exactly once, so a repeated setting fails the comparison
// instead of passing on its first copy.
std::string ElementText(const std::string& xml, const std::string& name) {
  std::vector<std::string> tags = Tags(xml, name);
  if (tags.size() != 1) return "";
  size_t start = xml.find(tags[0]) + tags[0].size();
  return xml.substr(start, xml.find("</" + name, start) - start);
}

// The flags come from two fields: characteristics in the file header, and dllCharacteristics in
// the optional header, which applies to programs as well as DLLs.
TEST(ModuleFile, IsA32BitWindowsProgramWithRandomisedAddressAndNoExecutableData) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "") << BuiltModulePath();
  EXPECT_EQ(image.machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(image.optionalHeaderMagic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(image.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_TRUE(image.characteristics & IMAGE_FILE_EXECUTABLE_IMAGE);
  EXPECT_FALSE(image.characteristics & IMAGE_FILE_DLL);
  EXPECT_TRUE(image.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
  EXPECT_TRUE(image.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
  // Without its relocations the loader cannot move the module, whatever the flag says.
  EXPECT_FALSE(image.characteristics & IMAGE_FILE_RELOCS_STRIPPED);
  EXPECT_GT(image.relocationsSize, 0u);
}

// The vectors are compared in order. An export name table is sorted, so the expected names have to
// stay in alphabetical order.
TEST(ModuleFile, ExportsTheTwoScreenSaverProceduresByNameAndNothingElse) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  EXPECT_EQ(image.exportNames, (std::vector<std::string>{"ScreenSaverConfigureDialog", "ScreenSaverProc"}));
  EXPECT_EQ(image.exportedFunctionCount, 2u);  // no export by number alone
}

TEST(ModuleFile, NeedsOnlyLibrariesThatComeWithWindows) {
  static const char* const SystemLibraries[] = {
      "kernel32.dll", "user32.dll",   "gdi32.dll",    "comdlg32.dll", "comctl32.dll", "advapi32.dll",
      "msvcrt.dll",   "shell32.dll",  "ole32.dll",    "shlwapi.dll",  "uxtheme.dll",  "version.dll"};
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  // Without this, an image whose imports were not found would pass the loop below without a single
  // check.
  ASSERT_FALSE(image.importedLibraries.empty());
  // Names are lowered before the search because import tables spell them in any case. The list
  // itself must therefore be all lower case.
  for (const std::string& library : image.importedLibraries)
    EXPECT_NE(std::find(std::begin(SystemLibraries), std::end(SystemLibraries), Lowercase(library)),
              std::end(SystemLibraries))
        << library;
}

TEST(ModuleResources, CarryTheNameIconDialogsVersionAndManifestAllInUsEnglish) {
  struct Expected {
    const char* what;
    // A key is either a number with an empty name, or a name with the number 0, as for the icon
    // group.
    ResourceKey type, name;
  };
  // Strings are stored in blocks of 16, and the block is the resource, numbered from 1. String 20,
  // for example, would be in block 20 / 16 + 1 = 2, which holds 16 to 31.
  const Expected expected[] = {
      {"display name", {TypeNumber(RT_STRING), ""}, {IDS_DESCRIPTION / 16 + 1, ""}},
      {"icon group", {TypeNumber(RT_GROUP_ICON), ""}, {0, IDI_SAVER}},
      {"About dialog", {TypeNumber(RT_DIALOG), ""}, {IDD_ABOUT, ""}},
      {"configuration dialog", {TypeNumber(RT_DIALOG), ""}, {IDD_CONFIGURE, ""}},
      {"version", {TypeNumber(RT_VERSION), ""}, {VS_VERSION_INFO, ""}},
      {"manifest", {TypeNumber(RT_MANIFEST), ""}, {TypeNumber(CREATEPROCESS_MANIFEST_RESOURCE_ID), ""}},
  };
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  for (const Expected& e : expected) EXPECT_NE(ResourceNamed(image, e.type, e.name), nullptr) << e.what;
  // Goes over the whole module, not just the list above, so a resource added later in another
  // language fails too.
  for (const PeResource& resource : image.resources)
    EXPECT_EQ(resource.language, UsEnglish) << "type " << resource.type.number << resource.type.name << ", name "
                                            << resource.name.number << resource.name.name;
}

TEST(ModuleResources, DisplaySettingsListTheSaverAsVerboluxScreenSaver) {
  ASSERT_EQ(Module().error, "");
  EXPECT_EQ(StringFromTable(Module(), IDS_DESCRIPTION), "Verbolux Screen Saver");
}

// Follows the path Windows takes: the named group lists its images, and the entry's number leads
// to the RT_ICON resource with the pixels.
TEST(ModuleResources, IconIsOne32By32ImageIn16Colours) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  const PeResource* group = ResourceNamed(image, {TypeNumber(RT_GROUP_ICON), ""}, {0, IDI_SAVER});
  ASSERT_NE(group, nullptr);
  std::vector<IconEntry> entries = IconGroupEntries(group->bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].width, 32);
  EXPECT_EQ(entries[0].height, 32);
  EXPECT_EQ(entries[0].colorCount, 16);
  EXPECT_EQ(entries[0].planes, 1);
  // One plane of 4 bits gives 2^4 = 16 colours, in agreement with the colour count.
  EXPECT_EQ(entries[0].bitCount, 4);
  // The image itself, which the group only describes.
  const PeResource* icon = ResourceNamed(image, {TypeNumber(RT_ICON), ""}, {entries[0].iconId, ""});
  ASSERT_NE(icon, nullptr);
  IconImageHeader header = IconImageHeaderOf(icon->bytes);
  EXPECT_EQ(header.width, 32);
  EXPECT_EQ(header.height, 64);  // the colours and the transparency mask
  EXPECT_EQ(header.bitCount, 4);
}

TEST(ModuleResources, AboutDialogIsAModalFrameWithCaptionAndCloseBox) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  const PeResource* about = ResourceNamed(image, {TypeNumber(RT_DIALOG), ""}, {IDD_ABOUT, ""});
  ASSERT_NE(about, nullptr);
  DialogHeader header = DialogHeaderOf(about->bytes);
  EXPECT_FALSE(header.extended);
  // The whole style is compared, so one bit more or less fails, even if the dialog looks the same.
  EXPECT_EQ(header.style, static_cast<uint32_t>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(header.extendedStyle, 0u);
  // In dialog units, which Windows scales by the dialog's font. The size on the screen holds only
  // together with the font checked below.
  EXPECT_EQ(header.width, 221);
  EXPECT_EQ(header.height, 149);
  EXPECT_EQ(header.caption, "About Dictara");
  EXPECT_EQ(header.fontPoints, 8);
  EXPECT_EQ(header.fontName, "MS Sans Serif");
}

TEST(ModuleResources, FilePropertiesNameTheSaverAndTheProjectVersion) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  const PeResource* resource = ResourceNamed(image, {TypeNumber(RT_VERSION), ""}, {VS_VERSION_INFO, ""});
  ASSERT_NE(resource, nullptr);
  VersionInfo info = VersionInfoOf(resource->bytes);
  ASSERT_TRUE(info.valid);
  ProjectVersion version = ProjectVersionNumbers();
  // Each half packs two 16-bit numbers. Version 2.5.3 would be 0x00020005 in the high half and
  // 0x00030000 in the low one, the fourth number being zero.
  EXPECT_EQ(info.fileVersionHigh, version.major << 16 | version.minor);
  EXPECT_EQ(info.fileVersionLow, version.patch << 16);
  EXPECT_EQ(info.productVersionHigh, info.fileVersionHigh);
  EXPECT_EQ(info.productVersionLow, info.fileVersionLow);
  // US English in UTF-16, the one table the translation list names.
  EXPECT_EQ(info.translations, std::vector<uint32_t>{1200u << 16 | UsEnglish});
  const std::pair<const char*, const char*> strings[] = {
      {"040904B0/FileDescription", "Verbolux Screen Saver"},
      {"040904B0/OriginalFilename", "Verbolux.SCR"},
      {"040904B0/FileVersion", VERBOLUX_PROJECT_VERSION},
      {"040904B0/ProductVersion", VERBOLUX_PROJECT_VERSION},
  };
  for (const auto& [key, value] : strings) EXPECT_EQ(info.strings[key], value) << key;
}

TEST(ModuleResources, ManifestAsksForVisualStylesAndPerMonitorDpiAndNoElevation) {
  const PeImage& image = Module();
  ASSERT_EQ(image.error, "");
  const PeResource* resource =
      ResourceNamed(image, {TypeNumber(RT_MANIFEST), ""}, {TypeNumber(CREATEPROCESS_MANIFEST_RESOURCE_ID), ""});
  ASSERT_NE(resource, nullptr);
  const std::string& manifest = resource->bytes;

  // Told apart by order alone: the program's own identity comes first, then that of the library it
  // depends on.
  std::vector<std::string> identities = Tags(manifest, "assemblyIdentity");
  ASSERT_EQ(identities.size(), 2u) << manifest;
  ProjectVersion version = ProjectVersionNumbers();
  char programVersion[32];
  snprintf(programVersion, sizeof programVersion, "%u.%u.%u.0", version.major, version.minor, version.patch);
  EXPECT_EQ(Attribute(identities[0], "version"), programVersion);
  EXPECT_EQ(Attribute(identities[0], "processorArchitecture"), "x86");
  // Version 6 of the common controls is the one that draws with visual styles. Without this
  // dependency Windows loads the older version 5.
  EXPECT_EQ(Attribute(identities[1], "name"), "Microsoft.Windows.Common-Controls");
  EXPECT_EQ(Attribute(identities[1], "version"), "6.0.0.0");
  EXPECT_EQ(Attribute(identities[1], "publicKeyToken"), "6595b64144ccf1df");

  // Windows 10 takes the first awareness it knows from dpiAwareness, and older
  // Windows reads dpiAware "true", system awareness.
  EXPECT_EQ(ElementText(manifest, "dpiAwareness"), "PerMonitorV2, PerMonitor");
  std::vector<std::string> awareness = Tags(manifest, "dpiAwareness");
  ASSERT_EQ(awareness.size(), 1u);
  // Windows knows the element by its namespace as well as its name, and ignores it under another
  // one.
  EXPECT_EQ(Attribute(awareness[0], "xmlns"), "http://schemas.microsoft.com/SMI/2016/WindowsSettings");
  EXPECT_EQ(ElementText(manifest, "dpiAware"), "true");

  // Other systems may be listed as well; the test only requires that these two are among them.
  std::vector<std::string> systems;
  for (const std::string& tag : Tags(manifest, "supportedOS")) systems.push_back(Attribute(tag, "Id"));
  const char* const Windows10And11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}";
  const char* const Windows7 = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}";
  for (const char* system : {Windows7, Windows10And11})
    EXPECT_NE(std::find(systems.begin(), systems.end(), system), systems.end()) << system;

  // The settings file is in the Windows directory: only a program that asks for no
  // execution level has a standard user's writes there kept in the virtual store.
  EXPECT_EQ(manifest.find("requestedExecutionLevel"), std::string::npos);
  EXPECT_TRUE(Tags(manifest, "trustInfo").empty());
}

}  // namespace
