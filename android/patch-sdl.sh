#!/usr/bin/env bash
# Mends SDL 2's Java glue where it would fail on current Android, in the unpacked release at
# DIR (default android/third_party/SDL2). Safe to run again: a mended file is left as it is.
#
#   HIDDeviceManager.java registers its USB receiver without an export flag, which Android 14
#   refuses (SecurityException) from apps that target API 34 or later, because the receiver
#   also takes the app's own USB-permission broadcast. No SDL 2 release passes the flag. It
#   becomes RECEIVER_NOT_EXPORTED from Android 13 (API 33, where the flag exists): USB attach
#   and detach are system broadcasts and the permission answer comes through the app's own
#   PendingIntent, so both still arrive, and no other app can send it a fake answer.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SDL_DIR="${1:-$HERE/third_party/SDL2}"
FILE="$SDL_DIR/android-project/app/src/main/java/org/libsdl/app/HIDDeviceManager.java"

die() { printf '[patch-sdl] error: %s\n' "$*" >&2; exit 1; }

[[ -f $FILE ]] || die "no $FILE"
CALL='mContext.registerReceiver(mUsbBroadcast, filter);'
MENDED='mContext.registerReceiver(mUsbBroadcast, filter, android.content.Context.RECEIVER_NOT_EXPORTED);'

plain=$(grep -cF -- "$CALL" "$FILE" || true)
mended=$(grep -cF -- "$MENDED" "$FILE" || true)
if ((mended == 1 && plain == 1)); then
  exit 0  # mended before: the plain call is the else branch for older versions
fi
((mended == 0 && plain == 1)) \
  || die "HIDDeviceManager.java does not register its USB receiver as SDL 2.26 does (found $plain plain, $mended mended calls): mend it by hand"

tmp="$FILE.tmp"
awk -v call="$CALL" -v mended="$MENDED" '
  index($0, call) && !done {
    indent = substr($0, 1, index($0, call) - 1)
    print indent "if (android.os.Build.VERSION.SDK_INT >= 33) {"
    print indent "    " mended
    print indent "} else {"
    print indent "    " call
    print indent "}"
    done = 1
    next
  }
  { print }
' "$FILE" > "$tmp"
mv "$tmp" "$FILE"
printf '[patch-sdl] HIDDeviceManager.java: USB receiver registered with RECEIVER_NOT_EXPORTED on Android 13+\n' >&2
