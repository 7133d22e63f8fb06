; The Windows installer of the console, built by `make windows` with Debian's
; NSIS (makensis). The program keeps its settings, template, norms and reports
; in its current folder, and Program Files is not writable for an operator: so
; it is installed into Program Files and started, from both shortcuts, in a
; data folder of the installing user's own, %USERPROFILE%\Kestrova.
;
; makensis -DVERSION=<x.y.z> -DPROGRAM=<deployed folder> -DOUTFILE=<setup.exe> kestrova.nsi
; A 64-bit installer for the 64-bit program: it writes the 64-bit registry and
; Program Files without redirection, and a 64-bit Wine runs it without a 32-bit
; Wine beside it.
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"

!ifndef VERSION | PROGRAM | OUTFILE
  !error "VERSION, PROGRAM and OUTFILE are defined by make windows"
!endif

!define PRODUCT "Kestrova"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DATA_FOLDER "$PROFILE\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "The Kestrova developers; GPL-3.0 as delivered"

!insertmacro MUI_PAGE_LICENSE "${PROGRAM}\licences\GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Program"
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The documents go into the operator's folder on the first install only:
  ; a later install never overwrites a document he may have edited.
  SetOutPath "${DATA_FOLDER}"
  SetOverwrite off
  File "${PROGRAM}\readme.txt"
  File "${PROGRAM}\produkt.txt"
  File "${PROGRAM}\licence.rtf"
  SetOverwrite on

  ; A shortcut's working folder is the output path at the time it is made.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\kestrova.exe"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\kestrova.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Удалить ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Kestrova developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrova.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the program, its shortcuts and its registry entry. The data folder
; holds the operator's settings and reports and is never touched: the program
; folder loses only what the installer put there, by name, so that even a data
; folder chosen as the installation folder keeps the operator's files.
Section "Uninstall"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  Delete "$INSTDIR\kestrova.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\instrument.jpg"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\sqldrivers"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  ; The documents too, unless this is the data folder, whose copies the
  ; operator may have edited.
  ${If} "$INSTDIR" != "${DATA_FOLDER}"
    Delete "$INSTDIR\readme.txt"
    Delete "$INSTDIR\produkt.txt"
    Delete "$INSTDIR\licence.rtf"
  ${EndIf}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
