// Parses each Gradle file named on the command line as Groovy, without running it or resolving
// the classes Gradle would provide: a syntax error fails, with its line.
import org.codehaus.groovy.control.CompilationFailedException
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases
int bad = 0
args.each { path ->
    try {
        def unit = new CompilationUnit()
        unit.addSource(new File(path))
        unit.compile(Phases.CONVERSION)
    } catch (CompilationFailedException e) {
        System.err.println(e.message)
        bad++
    }
}
System.exit(bad ? 1 : 0)
