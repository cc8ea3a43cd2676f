# The installer on a real Windows (the CI workflow, or a test machine), as an administrator:
# the checks of tests/win32/install/install_win32_test.sh that need no one at the screen.
#
#   powershell -ExecutionPolicy Bypass -File install_windows.ps1 -Msi <this version's .msi>
#              -PreviousMsi <an earlier version's .msi>
#
# 1. msiexec /i /qn: the program and help file in "Program Files\Korvel Vireo\", the demo in
#    "ProgramData\Korvel Vireo\", the all-users Start-menu shortcut (target, working folder,
#    icon) and one entry in "Programmes et fonctionnalités";
# 2. msiexec /x: all of it gone, the Start menu's folder and ProgramData still there;
# 3. the earlier version, then this one: one entry, this one's; removing it leaves nothing.
# Prints "N passed, N failed".
param(
    [Parameter(Mandatory = $true)][string]$Msi,
    [Parameter(Mandatory = $true)][string]$PreviousMsi
)
$ErrorActionPreference = "Stop"
$script:passed = 0
$script:failed = 0
function Check([string]$what, [bool]$ok) {
    if ($ok) { $script:passed++ } else { $script:failed++; Write-Host "FAILED: $what" }
}
function Run-Msiexec([string[]]$arguments) {
    $process = Start-Process msiexec.exe -ArgumentList ($arguments + "/qn") -Wait -PassThru
    return $process.ExitCode
}
$programFiles = Join-Path $env:ProgramFiles "Korvel Vireo"
$demo = Join-Path $env:ProgramData "Korvel Vireo"
$shortcut = Join-Path $env:ProgramData "Microsoft\Windows\Start Menu\Programs\Korvel Vireo.lnk"
function Entries {
    Get-ChildItem "HKLM:\Software\Microsoft\Windows\CurrentVersion\Uninstall" |
        ForEach-Object { Get-ItemProperty $_.PSPath } |
        Where-Object { $_.DisplayName -eq "Korvel Vireo" }
}
function Check-Installed([string]$label) {
    Check "${label}: the program" (Test-Path (Join-Path $programFiles "korvel-vireo.exe"))
    Check "${label}: the help file" (Test-Path (Join-Path $programFiles "Aide Korvel Tessaro.chm"))
    Check "${label}: the demo's profiles" (Test-Path (Join-Path $demo "Korvel Data\Quenlid\Photos.ini"))
    Check "${label}: the shortcut" (Test-Path $shortcut)
    if (Test-Path $shortcut) {
        $link = (New-Object -ComObject WScript.Shell).CreateShortcut($shortcut)
        Check "${label}: the shortcut's target" ($link.TargetPath -eq (Join-Path $programFiles "korvel-vireo.exe"))
        Check "${label}: the shortcut's working folder" ($link.WorkingDirectory.TrimEnd('\') -eq $demo)
        Check "${label}: the shortcut's icon" ($link.IconLocation -like "*\Installer\{*}\korvel_vireo.ico,0")
    }
    $entries = @(Entries)
    Check "${label}: one entry in Programs and Features" ($entries.Count -eq 1)
}
function Check-Removed([string]$label) {
    Check "${label}: Program Files\Korvel Vireo removed" (-not (Test-Path $programFiles))
    Check "${label}: the demo removed" (-not (Test-Path $demo))
    Check "${label}: the shortcut removed" (-not (Test-Path $shortcut))
    Check "${label}: no entry left" (@(Entries).Count -eq 0)
    Check "${label}: the Start menu's programs still there" (Test-Path (Split-Path $shortcut))
}

Check "install" ((Run-Msiexec @("/i", $Msi)) -eq 0)
Check-Installed "install"
$version = (Entries).DisplayVersion
Check "uninstall" ((Run-Msiexec @("/x", $Msi)) -eq 0)
Check-Removed "uninstall"

Check "install the earlier version" ((Run-Msiexec @("/i", $PreviousMsi)) -eq 0)
Check "upgrade" ((Run-Msiexec @("/i", $Msi)) -eq 0)
Check-Installed "upgrade"
Check "upgrade: this version's entry" ((Entries).DisplayVersion -eq $version)
Check "the earlier version refused over this one" ((Run-Msiexec @("/i", $PreviousMsi)) -ne 0)
Check "uninstall after the upgrade" ((Run-Msiexec @("/x", $Msi)) -eq 0)
Check-Removed "uninstall after the upgrade"

Write-Host "$script:passed passed, $script:failed failed"
if ($script:failed -gt 0) { exit 1 }
