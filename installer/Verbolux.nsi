; The Verbolux installer: the module and the shipped categories in the 32-bit system
; folder, where Windows' screen saver settings list them; the texts and the uninstaller
; in a folder under Program Files; the first settings for a newcomer; Verbolux made
; the current screen saver and switched on; a Start menu folder. scripts/package builds it:
;   makensis -DVERSION=1.2.3 -DFILES=files.nsh -DSETTINGS=Dictara.INI -DICON=verbolux.ico
;            -DOUTFILE=setup.exe Verbolux.nsi
; where FILES defines the macros InstallModuleFiles, RemoveModuleFiles FOLDER,
; InstallDocuments and RemoveDocuments FOLDER, and SETTINGS is a newcomer's settings file.

!ifndef VERSION | FILES | SETTINGS | ICON | OUTFILE
  !error "VERSION, FILES, SETTINGS, ICON and OUTFILE must be defined"
!endif

Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "${FILES}"

!define PRODUCT "Verbolux Screen Saver"
!define MODULE "Verbolux.SCR"
!define UNINSTALLER "Uninstall.exe"
!define SETTINGS_FILE "$WINDIR\Dictara.INI"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Verbolux"
; Where Windows keeps the current screen saver: what its own "Install" verb records.
!define DESKTOP_KEY "Control Panel\Desktop"
!define SAVER_VALUE "SCRNSAVE.EXE"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3
!define MENU_FOLDER "$SMPROGRAMS\Verbolux"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Verbolux"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
BrandingText "Verbolux ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Verbolux"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "The Verbolux developers"
VIAddVersionKey "LegalCopyright" "MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the Verbolux settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSettings

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The module's folder as every other program names it. This 32-bit installer sees
; SysWOW64 as System32, which a 64-bit program looking there would not find.
Var ModuleFolder
!macro FindModuleFolder
  System::Call 'kernel32::GetSystemWow64DirectoryW(w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
  ${If} $1 > 0
    StrCpy $ModuleFolder $0
  ${Else}
    StrCpy $ModuleFolder $SYSDIR
  ${EndIf}
!macroend

; The folder of a 1.0 install, which held the module beside the texts.
Var OldFolder

Function .onInit
  !insertmacro FindModuleFolder
  ReadRegStr $OldFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ; A 1.0 install given the system folder itself is where the new module goes: nothing to move.
  ${IfNot} ${FileExists} "$OldFolder\${MODULE}"
  ${OrIf} $OldFolder == $ModuleFolder
  ${OrIf} $OldFolder == $SYSDIR
    StrCpy $OldFolder ""
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro FindModuleFolder
FunctionEnd

; The old module and shipped categories go; the user's own categories are copied beside
; the new module and stay where they were.
Function MoveFromOldFolder
  ${If} $OldFolder == ""
    Return
  ${EndIf}
  !insertmacro RemoveModuleFiles "$OldFolder"
  FindFirst $0 $1 "$OldFolder\*.qdt"
  ${DoWhile} $1 != ""
    ${IfNot} ${FileExists} "$ModuleFolder\$1"
      CopyFiles /SILENT "$OldFolder\$1" "$ModuleFolder"
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  ; Left pointing at the removed module, Windows would have no screen saver to start.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "${SAVER_VALUE}"
  ${If} $0 == "$OldFolder\${MODULE}"
    WriteRegStr HKCU "${DESKTOP_KEY}" "${SAVER_VALUE}" "$ModuleFolder\${MODULE}"
  ${EndIf}
  ${If} $OldFolder != $INSTDIR
    !insertmacro RemoveDocuments "$OldFolder"
    Delete "$OldFolder\${UNINSTALLER}"
    RMDir "$OldFolder"
  ${EndIf}
FunctionEnd

Section "Verbolux Screen Saver and its categories" SectionFiles
  SectionIn RO
  SetOutPath "$ModuleFolder"
  !insertmacro InstallModuleFiles
  SetOutPath "$INSTDIR"
  !insertmacro InstallDocuments
  Call MoveFromOldFolder
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; A user's settings are theirs: only a newcomer gets these.
  ${IfNot} ${FileExists} "${SETTINGS_FILE}"
    File "/oname=${SETTINGS_FILE}" "${SETTINGS}"
  ${EndIf}

  ; For everyone, as the module is.
  SetShellVarContext all
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Verbolux Settings.lnk" "$ModuleFolder\${MODULE}" "/c" "$ModuleFolder\${MODULE}" 0
  CreateShortcut "${MENU_FOLDER}\Verbolux Categories.lnk" "$ModuleFolder"
  CreateShortcut "${MENU_FOLDER}\Uninstall Verbolux.lnk" "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Verbolux developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ModuleFolder\${MODULE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${GetSize} "$ModuleFolder" "/M=*.qdt /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  ${GetSize} "$ModuleFolder" "/M=${MODULE} /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Verbolux the current screen saver" SectionCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" "${SAVER_VALUE}" "$ModuleFolder\${MODULE}"
  ; Through the system, which keeps the timeout and tells the running session at once.
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
SectionEnd

Function OpenSettings
  Exec '"$ModuleFolder\${MODULE}" /c'
FunctionEnd

Section "Uninstall"
  !insertmacro RemoveModuleFiles "$ModuleFolder"
  !insertmacro RemoveDocuments "$INSTDIR"
  ; Left pointing at the removed module, Windows would have no screen saver to start.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "${SAVER_VALUE}"
  ${If} $0 == "$ModuleFolder\${MODULE}"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "${SAVER_VALUE}"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:${DESKTOP_KEY}" /TIMEOUT=1000
  ${EndIf}
  SetShellVarContext all
  Delete "${MENU_FOLDER}\Verbolux Settings.lnk"
  Delete "${MENU_FOLDER}\Verbolux Categories.lnk"
  Delete "${MENU_FOLDER}\Uninstall Verbolux.lnk"
  RMDir "${MENU_FOLDER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Not /r: a folder that still holds the user's own files stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
