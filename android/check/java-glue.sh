#!/usr/bin/env bash
# The Java side of the Android project, checked as text (no SDK here). Each command prints
# every fault on a line of its own and fails when there is one:
#   overrides JAVA_DIR TABLE [SDL_JAVA_DIR]
#       every method the game's classes in JAVA_DIR override (@Override, on SDLActivity or
#       SDLSurface) is in TABLE (sdl-java.txt) with the same name, parameter types and return
#       type, not static, final or private, and no less visible; ZorbatinActivity asks for
#       FULL_USER in its setOrientationBis and makes its own surface. With SDL_JAVA_DIR (SDL's
#       fetched Java glue), every member in TABLE is declared so there, and SDL reaches both
#       overrides.
#   config-changes MANIFEST TABLE [SDL_MANIFEST]
#       the activity's android:configChanges holds every entry of TABLE (config-changes.txt);
#       with SDL_MANIFEST, TABLE's SDL entries are SDL's whole list.
#   jni SRC_DIR TABLE
#       every java::Method in SRC_DIR's C++ is a row of TABLE (java-methods.txt) with its API
#       level no lower than TABLE's, every row is used, and no JNI lookup names a Java member
#       outside java::Method.
set -uo pipefail

faults=0
fault() { printf '%s\n' "$*"; faults=$((faults + 1)); }

# flat FILE: the Java file as one line, comments dropped, spaces collapsed.
flat() { sed -e 's://.*$::' "$1" | tr '\n\t' '  ' | sed -e 's:/\*\([^*]\|\*[^/]\)*\*/::g' -e 's/  */ /g'; }

# types "int w, int h" -> "int,int": the parameter list without the names.
types() {
  local list=$1 out="" p
  IFS=',' read -ra parts <<< "$list"
  for p in "${parts[@]}"; do
    p=$(sed -E 's/^ +| +$//g; s/^final //' <<< "$p")
    [[ -n $p ]] && out+="${out:+,}${p% *}"
  done
  printf '%s' "$out"
}

# The table's member as a pattern for SDL's flat file.
declaration_pattern() {
  local decl=$1 head params pattern t
  if [[ $decl != *"("* ]]; then printf '%s *[;=]' "${decl//[/\\[}"; return; fi
  head=${decl%%(*}; params=${decl#*(}; params=${params%)}
  pattern="${head//[/\\[}"; pattern="${pattern//]/\\]}\\( *"
  local first=1
  IFS=',' read -ra parts <<< "$params"
  for t in "${parts[@]}"; do
    ((first)) || pattern+=" *, *"
    pattern+="(final )?${t//[/\\[} [A-Za-z_][A-Za-z0-9_]*"
    first=0
  done
  printf '%s *\\)' "$pattern"
}

visibility() { case " $1 " in *" public "*) echo 2 ;; *" protected "*) echo 1 ;; *) echo 0 ;; esac; }

overrides() {
  local dir=$1 table=$2 sdl=${3:-} file class super line decl name params ret mods row found
  for file in "$dir"/*.java; do
    class=$(basename "$file" .java)
    super=$(grep -oE "class $class extends [A-Za-z]+" "$file" | awk '{print $4}')
    [[ $super == SDLActivity || $super == SDLSurface ]] || continue
    # A method of the class itself: four spaces in, after an @Override of its own.
    while IFS= read -r line; do
      decl=$(sed -E 's/ *\{.*$//; s/^ +//' <<< "$line")
      name=$(sed -E 's/\(.*//; s/.* //' <<< "$decl")
      params=$(types "$(sed -E 's/^[^(]*\(//; s/\).*//' <<< "$decl")")
      mods=$(sed -E 's/\(.*//' <<< "$decl")
      ret=$(awk '{print $(NF-1)}' <<< "$mods")
      found=""
      while IFS= read -r row; do
        [[ -z $row || $row == \#* ]] && continue
        [[ ${row%% *} == "$super" ]] || continue
        local member=${row#* } mhead mret
        [[ $member == *"("* ]] || continue
        mhead=${member%%(*}
        [[ ${mhead##* } == "$name" && ${member#*(} == "$params)" ]] || continue
        mret=$(awk '{print $(NF-1)}' <<< "$mhead")
        found=1
        [[ $mret == "$ret" ]] || fault "$class.$name returns $ret, $super's returns $mret"
        [[ " $mhead " == *" static "* || " $mhead " == *" final "* || " $mhead " == *" private "* ]] \
          && fault "$class.$name overrides $super's, which is static, final or private: $member"
        (($(visibility "$mods") >= $(visibility "$mhead"))) || fault "$class.$name is less visible than $super's"
      done < "$table"
      [[ -n $found ]] || fault "$class.$name($params) overrides nothing $table lists for $super"
    done < <(grep -A1 -E '^    @Override' "$file" | grep -E '^    (public|protected|private)[^=;]*\(')
  done

  local activity="$dir/ZorbatinActivity.java" body
  body=$(flat "$activity" | grep -oE 'void setOrientationBis\([^)]*\) \{[^}]*\}')
  [[ -n $body ]] || fault "ZorbatinActivity does not override setOrientationBis: SDL asks for FULL_SENSOR"
  [[ $body == *"setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_FULL_USER)"* ]] \
    || fault "ZorbatinActivity.setOrientationBis does not ask for SCREEN_ORIENTATION_FULL_USER"
  flat "$activity" | grep -qE 'SDLSurface createSDLSurface\([^)]*\) \{ return new ZorbatinSurface\(' \
    || fault "ZorbatinActivity does not make its surface a ZorbatinSurface"

  [[ -n $sdl ]] || return 0
  local cls text
  while IFS= read -r row; do
    [[ -z $row || $row == \#* ]] && continue
    cls=${row%% *}
    [[ -f $sdl/$cls.java ]] || { fault "no $cls.java in $sdl"; continue; }
    text=$(flat "$sdl/$cls.java")
    grep -qE "$(declaration_pattern "${row#* }")" <<< "$text" || fault "$cls has no ${row#* }"
  done < "$table"
  text=$(flat "$sdl/SDLActivity.java")
  grep -qE 'static void setOrientation\([^)]*\) \{[^}]*mSingleton\.setOrientationBis\(' <<< "$text" \
    || fault "SDLActivity.setOrientation does not call setOrientationBis on the activity"
  grep -qE 'mSurface = createSDLSurface\(' <<< "$text" || fault "SDLActivity does not make its surface with createSDLSurface"
}

# The activity's configChanges entries, one a line.
changes_of() { tr '\n' ' ' < "$1" | grep -oE 'android:configChanges="[^"]*"' | head -n1 | sed -E 's/.*="//; s/"$//' | tr '|' '\n'; }

config_changes() {
  local manifest=$1 table=$2 sdl=${3:-} who entry
  local have
  have=$(changes_of "$manifest")
  [[ -n $have ]] || fault "$manifest sets no android:configChanges"
  while read -r who entry; do
    [[ -z $who || $who == \#* ]] && continue
    grep -qx -- "$entry" <<< "$have" || fault "android:configChanges lacks $entry ($who): such a change would recreate the activity and end the game"
  done < "$table"
  [[ -n $sdl ]] || return 0
  local listed theirs
  listed=$(awk '$1 == "sdl" { print $2 }' "$table" | sort)
  theirs=$(changes_of "$sdl" | sort)
  [[ $listed == "$theirs" ]] || fault "SDL's configChanges ($(echo $theirs)) is not the list in $table ($(echo $listed))"
}

jni() {
  local src=$1 table=$2 owner name sig api row used="" file
  # Every JNI lookup by a literal name bypasses the list.
  while IFS= read -r file; do
    fault "a JNI lookup names a Java member outside java::Method: $file"
  done < <(grep -rnE '(GetMethodID|GetStaticMethodID|GetFieldID|GetStaticFieldID|FindClass)\([^;]*"' "$src" \
             --include='*.cpp' --include='*.h' | cut -d: -f1,2)
  while IFS='|' read -r file owner name sig api; do
    row=$(awk -v o="$owner" -v n="$name" -v s="$sig" '$1 == o && $2 == n && $3 == s { print $4 }' "$table")
    if [[ -z $row ]]; then
      fault "$file calls $owner.$name $sig, which $table does not list"
    elif ! [[ $api =~ ^[0-9]+$ ]] || ((api < row)); then
      fault "$file calls $owner.$name from API $api, but Android has it from API $row"
    fi
    used+="$owner $name $sig"$'\n'
  done < <(for f in $(grep -rlE 'java::Method' "$src" --include='*.cpp' --include='*.h'); do
             tr '\n' ' ' < "$f" | grep -oE 'java::Method [A-Z_]+ *\{[^}]*\}' \
               | sed -E 's/.*\{ *"([^"]*)" *, *"([^"]*)" *, *"([^"]*)" *, *([^ }]*) *\}/\1|\2|\3|\4/' \
               | awk -v f="${f#"$src"/}" '{ print f "|" $0 }'
           done)
  while read -r owner name sig api; do
    [[ -z $owner || $owner == \#* ]] && continue
    grep -qxF "$owner $name $sig" <<< "$used" || fault "$table lists $owner.$name $sig, which nothing calls"
  done < "$table"
}

case ${1:-} in
  overrides) shift; overrides "$@" ;;
  config-changes) shift; config_changes "$@" ;;
  jni) shift; jni "$@" ;;
  *) echo "usage: java-glue.sh overrides|config-changes|jni ..." >&2; exit 2 ;;
esac
((faults == 0))
