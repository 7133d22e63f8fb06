; The Windows installer of the console, built by `make windows` with Debian's
; NSIS (makensis). Installed into Program Files for every user of the
; computer: the shortcuts start the program in its installation folder, and the
; program then works in the operator's own data folder, %USERPROFILE%\Kestrova,
; which it makes and fills with the documents at its first start. The installer
; runs elevated, so nothing of an operator's goes into the profile of whoever
; approved the elevation.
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
; The mutex the program holds while it runs (src/desk/RunningMark.h).
!define RUNNING_MARK "Global\KestrovaConsoleRunning"
!define ERROR_ACCESS_DENIED 5
!define SYNCHRONIZE 0x00100000
; The exit code of a silent install or uninstall refused while the program runs.
!define EXIT_PROGRAM_RUNNING 3

; The uninstaller's list of exactly the files this installer puts in place.
!tempfile INSTALLED_FILES
!system 'sh "${__FILEDIR__}/installed-files.sh" "${PROGRAM}" > "${INSTALLED_FILES}"' = 0
!include "${INSTALLED_FILES}"
!delfile "${INSTALLED_FILES}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the last install went, wherever that was.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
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

; Waits until no copy of the program runs, asking the operator to close it
; (Retry) or giving up (Cancel). Given up, or silent (/S), it ends the
; installer or uninstaller before anything was changed, with a non-zero exit
; code: files of a running program cannot be replaced, and a half-replaced
; program is worse than the old one. A mark held by another user's program
; cannot be opened (access denied), but it is there all the same.
!macro REFUSE_WHILE_RUNNING prefix message
  Function ${prefix}RefuseWhileRunning
    retry:
      System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MARK}") p .r0 ?e'
      Pop $1
      ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
      ${ElseIf} $1 != ${ERROR_ACCESS_DENIED}
        Return
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${message}" /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${EXIT_PROGRAM_RUNNING}
      Quit
  FunctionEnd
!macroend
; The buttons are captioned in the language of Windows, so the text names none.
!insertmacro REFUSE_WHILE_RUNNING "" "Программа КЕСТРОВА сейчас работает на этом компьютере. Закройте её на всех рабочих местах и повторите попытку. Если отменить, установка прервётся и ничего не изменится."
!insertmacro REFUSE_WHILE_RUNNING "un." "Программа КЕСТРОВА сейчас работает на этом компьютере. Закройте её на всех рабочих местах и повторите попытку. Если отменить, удаление прервётся и ничего не изменится."

Function .onInit
  Call RefuseWhileRunning
FunctionEnd

Function un.onInit
  Call un.RefuseWhileRunning
FunctionEnd

; The installed version's own uninstaller takes its files first, wherever it
; was installed, so nothing of it stays beside the new one (a DLL it had and
; this version has not). It runs in place (_?=) and is waited for; it leaves
; itself and its folder, which are removed here.
Function RemovePreviousVersion
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\uninstall.exe"
    Return
  ${EndIf}
  ExecWait '"$0\uninstall.exe" /S _?=$0' $1
  ${If} $1 != 0
    DetailPrint "The installed version's uninstaller ended with $1."
    SetErrorLevel $1
    Abort "Установленную версию не удалось удалить."
  ${EndIf}
  Delete "$0\uninstall.exe"
  RMDir "$0"
FunctionEnd

Section "Program"
  Call RemovePreviousVersion
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; For every user of the computer. A shortcut's working folder is the output
  ; path at the time it is made: the installation folder, which tells the
  ; program to work in the operator's own data folder.
  SetShellVarContext all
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

; Removes the program, its shortcuts and its registry entry: exactly the files
; the installer put there, by name, so that whatever else is in the folder
; stays. The operators' data folders are never touched.
Section "Uninstall"
  SetShellVarContext all
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Удалить ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  !insertmacro RemoveInstalledFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
