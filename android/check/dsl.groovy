// Reads each Gradle file named after the table (android/check/gradle-dsl.txt) and fails on a
// name its block does not know (a misspelt compileSdk) or a value a pinned name may not take
// (an NDK version that was never released). Only the syntax tree is read: nothing runs.
import org.codehaus.groovy.ast.expr.*
import org.codehaus.groovy.ast.stmt.*
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases

Map<String, Set<String>> allowed = [:]
Map<String, Set<String>> values = [:]
new File(args[0]).eachLine { line ->
    line = line.trim()
    if (!line || line.startsWith('#')) return
    if (line.startsWith('=')) {
        def words = line.substring(1).trim().split(/\s+/)
        values[words[0]] = (words.drop(1) as Set)
    } else {
        def colon = line.indexOf(':')
        allowed[line.substring(0, colon).trim() ?: ':'] = (line.substring(colon + 1).trim().split(/\s+/) as Set)
    }
}

int bad = 0
String file = ''

// The names of a statement from its block's point of view: android.sourceSets.main.java.srcDir ...
List<String> chain(Expression e) {
    if (e instanceof MethodCallExpression) {
        def m = e.methodAsString
        return e.implicitThis ? [m] : chain(e.objectExpression) + [m]
    }
    if (e instanceof VariableExpression) return [e.name]
    if (e instanceof PropertyExpression) return chain(e.objectExpression) + [e.propertyAsString]
    return []
}

def report = { int line, String what ->
    System.err.println("$file:$line: $what")
    bad++
}

def visit
visit = { String block, List<Statement> statements ->
    statements.each { s ->
        if (!(s instanceof ExpressionStatement)) return
        def e = s.expression
        if (e instanceof DeclarationExpression) return
        def target = (e instanceof BinaryExpression && e.operation.text == '=') ? e.leftExpression : e
        def names = chain(target)
        if (!names) return
        // Walks the names down the table; a name accepted as "*" continues as "*".
        String path = block
        for (String name : names) {
            def known = allowed[path]
            if (known == null) return
            if (known.contains(name)) path = path == ':' ? name : "$path.$name"
            else if (known.contains('*')) path = path == ':' ? '*' : "$path.*"
            else {
                report(s.lineNumber, "'$name' is not known in ${path == ':' ? 'the top level' : path} (android/check/gradle-dsl.txt)")
                return
            }
        }
        def args = e instanceof MethodCallExpression ? e.arguments : null
        def list = args instanceof ArgumentListExpression ? args.expressions : []
        if (values.containsKey(path)) {
            def value = e instanceof BinaryExpression ? e.rightExpression : (list ? list[0] : null)
            if (!(value instanceof ConstantExpression) || !values[path].contains(value.value.toString()))
                report(s.lineNumber, "$path is ${value?.text}, which is none of ${values[path].join(' ')}")
        }
        if (list && list[-1] instanceof ClosureExpression) {
            def code = list[-1].code
            visit(path, code instanceof BlockStatement ? code.statements : [code])
        }
    }
}

args.drop(1).each { path ->
    file = path
    def unit = new CompilationUnit()
    unit.addSource(new File(path))
    unit.compile(Phases.CONVERSION)
    unit.iterator().each { source -> visit(':', source.AST.statementBlock.statements) }
}
System.exit(bad ? 1 : 0)
