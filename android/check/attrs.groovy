// Checks every android: style item in the resource files named after the table
// (android/check/platform-attrs.txt) and compileSdk: the attribute must exist by that API and
// take the value given. aapt2 would refuse a misspelt name or value at the first real build.
def table = [:]
new File(args[0]).eachLine { line ->
    line = line.trim()
    if (!line || line.startsWith('#')) return
    def words = line.split(/\s+/)
    def values = [:]
    if (words[2] == 'enum') words.drop(3).each { w ->
        def at = w.indexOf('@')
        values[at < 0 ? w : w.substring(0, at)] = at < 0 ? 1 : (w.substring(at + 1) as int)
    }
    table[words[0]] = [api: words[1] as int, type: words[2], values: values]
}
int compileSdk = args[1] as int
int bad = 0
args.drop(2).each { path ->
    def xml = new XmlSlurper(false, false).parse(new File(path))
    xml.'**'.findAll { it.name() == 'item' && it.@name.text().startsWith('android:') }.each { item ->
        def name = item.@name.text().substring('android:'.length())
        def value = item.text().trim()
        def attr = table[name]
        String fault = null
        if (attr == null) fault = "android:$name is no platform attribute known to android/check/platform-attrs.txt"
        else if (attr.api > compileSdk) fault = "android:$name needs API ${attr.api}, compileSdk is $compileSdk"
        else if (attr.type == 'boolean' && !(value in ['true', 'false'])) fault = "android:$name takes true or false, not '$value'"
        else if (attr.type == 'enum' && !attr.values.containsKey(value))
            fault = "android:$name takes ${attr.values.keySet().join(', ')}, not '$value'"
        else if (attr.type == 'enum' && attr.values[value] > compileSdk)
            fault = "android:$name's value $value needs API ${attr.values[value]}, compileSdk is $compileSdk"
        if (fault) {
            System.err.println("$path: $fault")
            bad++
        }
    }
}
System.exit(bad ? 1 : 0)
