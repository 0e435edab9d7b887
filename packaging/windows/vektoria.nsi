; The setup program: installs Vektoria into Program Files with a Start-menu
; entry and an uninstaller that leaves nothing behind.  Made by
; scripts/build-windows, which passes VERSION, STAGE (the folder to
; install) and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "x64.nsh"

Name "Vektoria"
Caption "Vektoria ${VERSION} installieren"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vektoria"
RequestExecutionLevel admin
BrandingText "Vektoria ${VERSION}"

!define MUI_ICON "${STAGE}\vektoria.ico"
!define MUI_UNICON "${STAGE}\vektoria.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LIZENZ.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\vektoria.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vektoria"

Section "Vektoria"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\Zivavudirarariv.lnk" "$INSTDIR\vektoria.exe" "" "$INSTDIR\vektoria.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vektoria"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vektoria.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Die Vektoria-Entwickler"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Vektoria braucht ein 64-Bit-Windows."
    Abort
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Zivavudirarariv.lnk"
  ; Exactly what was installed: the list comes from the staged folder.
  !include "${STAGE_LIST}"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
