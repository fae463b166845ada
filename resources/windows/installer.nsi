; The Windows installer: for the current user alone, without administrator
; rights, into %LOCALAPPDATA%\Programs\Zorkubik, with a Start menu entry, an
; entry in the list of installed programs and an uninstaller. The uninstaller
; removes exactly the files it installed; the player's «Программа.ini» and
; «История.txt», kept beside the game, stay, and so does their folder.
;
;   makensis -DVERSION=1.1 -DVERSION4=1.1.0.0 -DDIST=<folder> -DOUTFILE=<file> installer.nsi
;
; DIST holds zorkubik.exe, its console companion zorkubik.com, readme.txt and
; LICENSE.txt.

Unicode true
; A 64-bit installer for the 64-bit game (and for a Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Зоркубик"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorkubik"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; A Latin folder name: a shortcut also records its target in the system's
; ANSI code page, which outside Russian Windows has no Cyrillic letters.
InstallDir "$LOCALAPPDATA\Programs\Zorkubik"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка игры ${PRODUCT}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2013–2026 разработчики Зоркубика. GPL-3.0-or-later"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!define MUI_ICON "${DIST}/zorkubik.ico"
!define MUI_UNICON "${DIST}/zorkubik.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zorkubik.exe"
!insertmacro MUI_PAGE_LICENSE "${DIST}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${DIST}/zorkubik.exe"
  File "${DIST}/zorkubik.com"
  File "${DIST}/readme.txt"
  File "${DIST}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zorkubik.exe" "" "$INSTDIR\zorkubik.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Разработчики Зоркубика"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorkubik.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\zorkubik.exe"
  Delete "$INSTDIR\zorkubik.com"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when nothing is left in it: never the player's files.
  RMDir "$INSTDIR"
SectionEnd
